#pragma once

#include <QDialog>
#include <string>

class QPushButton;
class QTextBrowser;

// Help > Orvalis Help: the player's guide, compiled into the program so it reads
// offline, in a window of its own that stays open beside the main one.
// Controls by objectName: guideBrowser, closeButton.
class GuideDialog : public QDialog {
    Q_OBJECT
  public:
    explicit GuideDialog(const std::string& programDirectory, QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return browser; }

    // The guide's text, with the folders of this computer filled in.
    static QString GuideHtml(const std::string& programDirectory);

  private:
    QTextBrowser* browser;
    QPushButton* closeButton;
};
