/*
 * Builds a modal prompt for one name from a NameQuestion: a labelled line edit, an optional note
 * on the class name limit, and OK and Cancel rows wired to accept and reject. The caller reads
 * Name() after the dialog has run. The text comes back exactly as typed, untrimmed.
 */
#include "ui/NewNameDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ShipDocument.h"
#include "ui/ClassNameLimit.h"
#include "ui/DialogControls.h"

NewNameDialog::NewNameDialog(const NameQuestion& question, QWidget* parent) : QDialog(parent) {
    setObjectName(QLatin1String(question.dialogName));
    setWindowTitle(question.caption);
    nameEdit = new QLineEdit(question.suggested, this);
    nameEdit->setObjectName(QLatin1String(question.editName));
    nameEdit->setToolTip(question.toolTip);
    // With the suggestion selected, the first keystroke replaces it outright.
    nameEdit->selectAll();
    // Wide enough for about 36 average characters in whatever font the edit uses.
    nameEdit->setMinimumWidth(nameEdit->fontMetrics().averageCharWidth() * 36);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuddyLabel(question.label, nameEdit, this));
    layout->addWidget(nameEdit);
    if (question.limitNoteName != nullptr) {
        auto* limit = new QLabel(this);
        limit->setObjectName(QLatin1String(question.limitNoteName));
        limit->setTextFormat(Qt::PlainText);
        limit->setWordWrap(true);
        limit->hide();
        layout->addWidget(limit);
        // textEdited is not emitted for programmatic changes, so the limit is checked only on the
        // player's own typing.
        connect(nameEdit, &QLineEdit::textEdited, this, [this, limit] {
            ShowClassNameLimit(limit, FitTypedText(nameEdit, kClassNameLimit));
        });
    }
    layout->addLayout(OkCancelRow(this, ok, cancel));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A name of only spaces counts as empty: "  " leaves OK disabled. The first state follows the
    // suggestion, since textChanged has not fired yet.
    if (!question.okWhenEmpty) {
        ok->setEnabled(!question.suggested.trimmed().isEmpty());
        connect(nameEdit, &QLineEdit::textChanged, ok,
                [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    }
}

QString NewNameDialog::Name() const {
    return nameEdit->text();
}
