#pragma once

#include <QPlainTextEdit>
#include <QSet>
#include <QSyntaxHighlighter>

// Colours for the lines of a definition file or fleet list: comments (a line
// starting with ';' or a blank), section markers ("[Fleets]"), keys and values.
class RulesHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    explicit RulesHighlighter(QTextDocument* document);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    QTextCharFormat comment;
    QTextCharFormat section;
    QTextCharFormat key;
    QTextCharFormat value;
};

// A plain-text editor for rules files: line numbers in a margin that also marks
// the lines with problems, the colours above, and going to a line.
class RulesEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit RulesEditor(QWidget* parent = nullptr);

    // Lines (from 1) marked in the margin.
    void SetProblemLines(const QSet<int>& lines);
    const QSet<int>& ProblemLines() const { return problemLines; }

    // Puts the cursor at the start of `line` (from 1, kept within the text) and shows it.
    void GoToLine(int line);
    int CurrentLine() const;

    // The margin's width and its painting, for the margin widget.
    int MarginWidth() const;
    void PaintMargin(QPaintEvent* event);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void UpdateMarginWidth();
    void UpdateMargin(const QRect& rect, int dy);

    QWidget* margin;
    QSet<int> problemLines;
};
