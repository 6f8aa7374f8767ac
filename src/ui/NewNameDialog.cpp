#include "ui/NewNameDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/DialogControls.h"

NewNameDialog::NewNameDialog(const QString& caption, const QString& label, const QString& suggested,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("newNameDialog"));
    setWindowTitle(caption);
    nameEdit = new QLineEdit(suggested, this);
    nameEdit->setObjectName(QStringLiteral("newNameEdit"));
    nameEdit->selectAll();
    nameEdit->setMinimumWidth(nameEdit->fontMetrics().averageCharWidth() * 36);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuddyLabel(label, nameEdit, this));
    layout->addWidget(nameEdit);
    layout->addLayout(OkCancelRow(this, ok, cancel));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ok->setEnabled(!suggested.trimmed().isEmpty());
    connect(nameEdit, &QLineEdit::textChanged, ok,
            [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
}

QString NewNameDialog::Name() const {
    return nameEdit->text();
}
