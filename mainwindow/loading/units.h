#pragma once
// The monochromator crystal's lattice spacing, for every angle-energy conversion of one window.

#include "energyoffiles.h"

#include <QObject>

class Units final : public QObject
{
    Q_OBJECT

public:
    explicit Units(QObject* parent = nullptr);

    double d() const { return D; }

public slots:
    void setD(double D);

private:
    double D = Eof::DefaultD; // Angstrom
};
