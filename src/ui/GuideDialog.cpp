/*
 * Builds the help window. It loads the guide's HTML from the Qt resource bundle, fills its folder
 * placeholders with this computer's paths, and shows the result in a non-modal, resizable dialog
 * with a text browser above a Close button. GuideHtml is static, so the text can be had without a
 * window. The constructor calls it once, so the placeholders hold the paths as they were when the
 * window was made.
 */
#include "ui/GuideDialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/Settings.h"
#include "ui/FilePath.h"

QString GuideDialog::GuideHtml(const std::string& programDirectory) {
    // The guide lives in the UI library's resources; a static library's resources
    // are linked only when asked for by name.
    Q_INIT_RESOURCE(resources);
    QFile file(QStringLiteral(":/guide/guide.html"));
    // A missing resource gives a short HTML notice instead of an empty page, so the window still
    // opens.
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("<p>The guide is missing from this build of Orvalis.</p>");
    }
    QString html = QString::fromUtf8(file.readAll());
    // The paths are HTML-escaped before they go in, so a folder name holding < or & cannot break
    // the markup. replace() fills every occurrence of a placeholder.
    html.replace(QStringLiteral("{{dataFolder}}"), FolderText(programDirectory).toHtmlEscaped());
    html.replace(QStringLiteral("{{settingsFile}}"),
                 FolderText(Settings().FilePath()).toHtmlEscaped());
    return html;
}

GuideDialog::GuideDialog(const std::string& programDirectory, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("guideWindow"));
    setWindowTitle(QStringLiteral("Orvalis Help"));
    // Read beside the window it explains, and left open while the player works.
    setModal(false);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("guideBrowser"));
    browser->setAccessibleName(QStringLiteral("Orvalis Help"));
    browser->setOpenLinks(true);
    // Links inside the guide are followed in the browser itself. External links are not handed on
    // to the desktop's default handler.
    browser->setOpenExternalLinks(false);
    browser->setHtml(GuideHtml(programDirectory));

    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    // Not an auto-default button, so pressing Enter while reading does not close the window.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser, 1);
    layout->addLayout(buttons);
    // The size follows the font's line height, 36 by 40 lines: a 16-pixel line gives 576 by 640
    // pixels.
    const int line = fontMetrics().height();
    resize(line * 36, line * 40);
}
