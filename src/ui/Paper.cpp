/*
 * Chooses paper by the locale's territory and builds the print layout from it. PaperForLocale
 * checks the territory against a fixed table and returns Letter on a match, A4 otherwise.
 * PrintPageLayout puts that paper upright with a 12 mm margin on every side, in millimetres.
 */
#include "ui/Paper.h"

#include <QMarginsF>
#include <algorithm>
#include <array>

namespace {

// Printers commonly leave 4 to 6 mm unprinted; 12 mm keeps clear of that and of
// the page's edge when the player cuts out a card.
constexpr double kMarginMillimetres = 12;

}  // namespace

QPageSize PaperForLocale(const QLocale& locale) {
    static constexpr std::array kLetterTerritories = {
        QLocale::UnitedStates,
        QLocale::Canada,
        QLocale::Mexico,
        QLocale::Belize,
        QLocale::Guatemala,
        QLocale::ElSalvador,
        QLocale::Nicaragua,
        QLocale::CostaRica,
        QLocale::Panama,
        QLocale::Colombia,
        QLocale::Venezuela,
        QLocale::Chile,
        QLocale::DominicanRepublic,
        QLocale::PuertoRico,
        QLocale::Philippines,
        QLocale::UnitedStatesOutlyingIslands,
        QLocale::UnitedStatesVirginIslands,
        QLocale::AmericanSamoa,
        QLocale::Guam,
        QLocale::NorthernMarianaIslands,
    };
    // A linear search of the table by territory alone. For example, a US English locale gives
    // UnitedStates and so Letter, a French locale gives France and so A4, and a locale with no
    // territory also falls to A4.
    const bool letter = std::find(kLetterTerritories.begin(), kLetterTerritories.end(),
                                  locale.territory()) != kLetterTerritories.end();
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

QPageLayout PrintPageLayout(const QLocale& locale) {
    // The same margin on all four sides, in the unit given as the layout's last argument.
    const double m = kMarginMillimetres;
    return QPageLayout(PaperForLocale(locale), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                       QPageLayout::Millimeter);
}
