#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

// Help > Orvalis Help: the player's guide, compiled into the program so it reads
// offline, in a window of its own that stays open beside the main one.
// Controls by objectName: guideBrowser, closeButton.
class CDlgGuide : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgGuide(QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return browser; }

    // The guide's text, with the folders of this computer filled in.
    static QString GuideHtml();

  private:
    QTextBrowser* browser;
    QPushButton* closeButton;
};
