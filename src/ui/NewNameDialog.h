#pragma once

#include <QDialog>
#include <QString>
#include <cstddef>

class QLineEdit;

// What a name is asked for: the dialog's caption, the box's label and what it
// starts with, and the object names tests find them by.
struct NameQuestion {
    QString caption{};
    QString label{};
    QString suggested{};
    QString toolTip{};
    const char* dialogName = "newNameDialog";
    const char* editName = "newNameEdit";
    // A class name about to be saved: the box takes no more than a ship file
    // holds, and a note of this name says why it stops.
    const char* limitNoteName = nullptr;
    // OK takes an empty name too, for the caller to refuse with a word.
    bool okWhenEmpty = false;
};

// Asks for a name: the class name of Save Ship As, the new name of Duplicate and
// Rename on the Library page. Run through RunDialog; Name() is what the player typed.
class NewNameDialog : public QDialog {
    Q_OBJECT
  public:
    explicit NewNameDialog(const NameQuestion& question, QWidget* parent = nullptr);

    QString Name() const;

  private:
    QLineEdit* nameEdit;
};
