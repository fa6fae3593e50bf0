#pragma once
// An argument vector built from texts, laid out as main receives it (argv[argc] is null), for
// tests that hand a command line to the start-up code.

#include <QByteArray>
#include <QStringList>

#include <vector>

class TestArgs final
{
public:
    explicit TestArgs(const QStringList& args, const QByteArray& program = "plomvexard")
        : storage { program }
    {
        for (const QString& a : args)
            storage.push_back(a.toUtf8());
        for (QByteArray& b : storage)
            pointers.push_back(b.data());
        pointers.push_back(nullptr);
        count = int(storage.size());
    }
    TestArgs(const TestArgs&) = delete;
    TestArgs& operator=(const TestArgs&) = delete;

    // By reference: QApplication keeps a reference to it.
    int& argc() { return count; }
    char** argv() { return pointers.data(); }

private:
    std::vector<QByteArray> storage;
    std::vector<char*> pointers;
    int count = 0;
};
