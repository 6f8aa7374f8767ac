/*
 * Builds the About dialog: the icon sits on the left, the version, description and data folder
 * texts in the middle, and the OK button on the right. The dialog has a fixed size, and OK accepts
 * it. Each widget gets an object name, so it can be found by that name.
 */
#include "ui/AboutDialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/AppIcon.h"
#include "ui/FilePath.h"

AboutDialog::AboutDialog(const std::string& programDirectory, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About Orvalis"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("iconLabel"));
    icon->setPixmap(AppIcon().pixmap(48, 48));
    icon->setAccessibleName(QStringLiteral("Orvalis icon"));
    icon->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(QStringLiteral("Orvalis Version 1.0"), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    auto* description =
        new QLabel(QStringLiteral("Ship classes designed and priced for fleet battles"), this);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    // Installed, the files are not beside the program: the player needs to know where they are.
    const QString folder = FolderText(programDirectory);
    // The folder text comes from FolderText for the given program directory.
    auto* dataFolder = new QLabel(QStringLiteral("Data folder: %1").arg(folder), this);
    dataFolder->setObjectName(QStringLiteral("dataFolderLabel"));
    // With plain text, characters in the path are never read as markup.
    dataFolder->setTextFormat(Qt::PlainText);
    // Selectable by mouse, so the player can copy the path.
    dataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setAccessibleName(QStringLiteral("OK"));
    // Being the default button, OK also closes the dialog on Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(description);
    texts->addWidget(dataFolder);
    // The stretch keeps the texts at the top, level with the top-aligned icon.
    texts->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    // The stretch keeps the button at the top of its column.
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
