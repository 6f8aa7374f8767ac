#pragma once

#include <QDialog>

class QLineEdit;

// Asks for a name: the new class name of Duplicate and Rename on the Library
// page. Run through RunDialog; Name() is what the player typed.
class NewNameDialog : public QDialog {
    Q_OBJECT
  public:
    NewNameDialog(const QString& caption, const QString& label, const QString& suggested,
                  QWidget* parent = nullptr);

    QString Name() const;

  private:
    QLineEdit* nameEdit;
};
