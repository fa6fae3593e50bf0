#pragma once
// Which spectrum handed to the analyzer goes to the worker, and when its finished() is due.
//
// One spectrum is in flight at a time: its requests leave together and the gate counts the
// answers still to come. A spectrum handed in meanwhile waits (a later one replaces it) and is
// started once the last answer is in; the spectrum in flight then gets no finished(), so a caller
// that waits for finished() (a 2D run) only ever receives the one of its own spectrum, even when
// its first point meets a cursor spectrum in flight. A spectrum that sends no request finishes
// at once during a run (the owner posts finished() through the event loop, so a run never
// recurses point by point) and silently outside one.

#include <optional>
#include <utility>

template <typename Item> class RequestGate final
{
public:
    // What the owner does with a spectrum it starts.
    enum class Start {
        Send, // send its requests; the gate now waits for that many answers
        Nothing, // no request and no finished()
        PostFinished, // no request; post finished() through the event loop
    };
    // What an answer leaves to do.
    enum class Answer {
        Outstanding, // more answers of this spectrum to come
        Finished, // the last one, nothing waits: emit finished()
        StartWaiting, // the last one: start the waiting spectrum (takeWaiting) instead
        Stray, // no answer was due; the count stays at 0
    };

    int pendingCount() const { return pending; }
    bool busy() const { return pending > 0; }
    bool hasWaiting() const { return waiting.has_value(); }

    // A spectrum handed in while busy; replaces one already waiting.
    void hold(Item item) { waiting = std::move(item); }

    Start start(int requests, bool inRun)
    {
        if (requests <= 0)
            return inRun ? Start::PostFinished : Start::Nothing;
        pending = requests;
        return Start::Send;
    }

    Answer answer()
    {
        if (pending <= 0)
            return Answer::Stray;
        if (--pending > 0)
            return Answer::Outstanding;
        return waiting ? Answer::StartWaiting : Answer::Finished;
    }

    Item takeWaiting()
    {
        Item item = std::move(*waiting);
        waiting.reset();
        return item;
    }

private:
    int pending = 0;
    std::optional<Item> waiting;
};
