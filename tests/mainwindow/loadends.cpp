#include "loadends.h"

#include "loadtiff.h"
#include "stackloading.h"

#include <QTest>

LoadEnds::LoadEnds(const StackLoading& loading, bool i1)
{
    // Queued after the window's own link to the loader, so it runs after the window's handler.
    QObject::connect(i1 ? loading.i1Loader() : loading.i0Loader(), &LoadTiff::finishLoadFiles, &context,
        [this, &loading, i1](EX_CMD_ID, int loadNo) {
            if (loadNo == (i1 ? loading.i1LoadNumber() : loading.i0LoadNumber()))
                ++ends;
        });
}

bool LoadEnds::waitFor(int n, int ms) const
{
    return QTest::qWaitFor([&] { return ends >= n; }, ms);
}
