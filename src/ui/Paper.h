#pragma once

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>

// Letter where it is the paper in the shops (the US, Canada and their
// neighbours), A4 everywhere else. Callers pass the locale, so a test chooses
// the country instead of taking the machine's.
QPageSize PaperForLocale(const QLocale& locale);
// That paper, upright, with margins every ordinary printer reaches.
QPageLayout PrintPageLayout(const QLocale& locale);
