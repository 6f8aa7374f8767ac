/*
 * A plain-text editor for rules files draws line numbers and problem marks in a child widget laid
 * over its left viewport margin, and colours each line by its first character. The margin widget
 * only forwards sizing and painting to the editor. The editor widens its viewport margin as the
 * block count grows, and scrolls or repaints the margin on each update request, so the numbers
 * stay beside their lines. Problem lines come from outside through SetProblemLines and are painted
 * as red dots before the numbers.
 */
#include "ui/RulesEditor.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <algorithm>

namespace {

// Holds no state of its own: its width comes from MarginWidth and its painting from PaintMargin,
// so the editor alone decides both.
class Margin : public QWidget {
  public:
    explicit Margin(RulesEditor* editor) : QWidget(editor), editor(editor) {
        setObjectName(QStringLiteral("lineNumberMargin"));
        setAccessibleName(QStringLiteral("Line numbers"));
    }
    QSize sizeHint() const override { return {editor->MarginWidth(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { editor->PaintMargin(event); }

  private:
    RulesEditor* editor;
};

// Italic is set on every format, either way; bold is set only when asked for.
QTextCharFormat Format(const QColor& colour, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) {
        format.setFontWeight(QFont::Bold);
    }
    format.setFontItalic(italic);
    return format;
}

// Room for the problem mark before the numbers.
constexpr int kMarkWidth = 10;

}  // namespace

RulesHighlighter::RulesHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document),
      comment(Format(QColor(0x6a, 0x73, 0x7d), false, true)),
      section(Format(QColor(0x1a, 0x4f, 0x9c), true)),
      key(Format(QColor(0x8a, 0x2b, 0x86))),
      value(Format(QColor(0x1d, 0x6b, 0x2f))) {}

void RulesHighlighter::highlightBlock(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    // As the readers take a line: a comment by its first character, a key up
    // to its '='.
    if (text[0] == QLatin1Char(';') || text[0] == QLatin1Char(' ')) {
        setFormat(0, text.size(), comment);
        return;
    }
    // A section line is coloured as a section up to and including its ']', and any text after it
    // as a value; without a ']' the whole line is a section.
    if (text[0] == QLatin1Char('[')) {
        const qsizetype end = text.indexOf(QLatin1Char(']'));
        setFormat(0, end < 0 ? text.size() : end + 1, section);
        if (end >= 0) {
            setFormat(end + 1, text.size() - end - 1, value);
        }
        return;
    }
    // A line with neither a leading marker nor an '=' is left uncoloured.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) {
        return;
    }
    // The '=' itself is coloured with the key.
    setFormat(0, equals + 1, key);
    setFormat(equals + 1, text.size() - equals - 1, value);
}

RulesEditor::RulesEditor(QWidget* parent) : QPlainTextEdit(parent), margin(new Margin(this)) {
    setObjectName(QStringLiteral("rulesEditor"));
    setAccessibleName(QStringLiteral("Rules text"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab is no part of a rules line: it moves on, as in every other control.
    setTabChangesFocus(true);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(font);
    // The highlighter is parented to the document, which owns it.
    new RulesHighlighter(document());
    // A line count that gains a digit needs a wider margin.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMarginWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this,
            [this](const QRect& rect, int dy) { UpdateMargin(rect, dy); });
    // Sets the margin once at the start, before blockCountChanged has ever fired.
    UpdateMarginWidth();
}

int RulesEditor::MarginWidth() const {
    int digits = 1;
    // Counts the digits of the line count, e.g. 1234 lines give 4; below 100 lines room is still
    // made for 3 digits, plus the mark area and 6 pixels of padding.
    for (int count = std::max(1, blockCount()); count >= 10; count /= 10) {
        ++digits;
    }
    return kMarkWidth + 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void RulesEditor::UpdateMarginWidth() {
    setViewportMargins(MarginWidth(), 0, 0, 0);
}

void RulesEditor::UpdateMargin(const QRect& rect, int dy) {
    // On a scroll, the margin's pixels move with the text; otherwise only the band that the editor
    // repaints is redrawn.
    if (dy != 0) {
        margin->scroll(0, dy);
    } else {
        margin->update(0, rect.y(), margin->width(), rect.height());
    }
    // An update covering the whole viewport recomputes the width as well.
    if (rect.contains(viewport()->rect())) {
        UpdateMarginWidth();
    }
}

void RulesEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // The margin lies over the left edge of the contents rect, in the room setViewportMargins
    // left, and spans the editor's full height.
    const QRect area = contentsRect();
    margin->setGeometry(QRect(area.left(), area.top(), MarginWidth(), area.height()));
}

void RulesEditor::PaintMargin(QPaintEvent* event) {
    QPainter painter(margin);
    const QPalette& colours = palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    // Walks the blocks from the first visible one; each block's top is the previous block's
    // bottom, and the walk stops once past the damaged rect.
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        // Hidden blocks and blocks above the damaged band draw nothing but still advance top.
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int line = block.blockNumber() + 1;
            if (problemLines.contains(line)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0xc6, 0x28, 0x28));
                // The dot fits both the mark area and the line with a small inset, and is centred
                // vertically in the line.
                const int size = std::min(kMarkWidth - 2, lineHeight - 4);
                painter.drawEllipse(2, top + (lineHeight - size) / 2, size, size);
            }
            painter.setPen(colours.color(QPalette::PlaceholderText));
            // Numbers are right-aligned between the mark area and 3 pixels from the margin's right
            // edge.
            painter.drawText(kMarkWidth, top, margin->width() - kMarkWidth - 3, lineHeight,
                             Qt::AlignRight, QString::number(line));
        }
        block = block.next();
        top = bottom;
    }
}

void RulesEditor::SetProblemLines(const QSet<int>& lines) {
    problemLines = lines;
    // Repaints the whole margin, since a mark may disappear from any visible line.
    margin->update();
}

void RulesEditor::GoToLine(int line) {
    const int last = std::max(1, blockCount());
    const QTextBlock block = document()->findBlockByNumber(std::clamp(line, 1, last) - 1);
    QTextCursor cursor(block);
    setTextCursor(cursor);
    centerCursor();
}

int RulesEditor::CurrentLine() const {
    return textCursor().blockNumber() + 1;
}
