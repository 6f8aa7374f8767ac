#pragma once

#include <QString>
#include <functional>

class QWidget;

// What every page's File menu does alike, whatever its document.

// Asks `question` about a document's unsaved changes: Save (the default only
// where `saveIsSafe`, e.g. it would write a price), Discard or Cancel. True when
// the document may go: its changes dropped, or saved by `save`.
bool MayDropChanges(QWidget* parent, const QString& question, bool saveIsSafe,
                    const std::function<bool()>& save);

// Whether a file given to open can be read; when not, the player is told why
// ("The fleet roster <path> could not be opened: it is a folder.").
bool CanOpenFile(QWidget* parent, const QString& path, const QString& kind);

// Where Save As and Export PDF start: beside the document's file `current`, with
// its name; a document never saved starts in `folder` as `base`.
QString SuggestedPath(const QString& current, const QString& folder, const QString& base,
                      const QString& extension);

// The save chooser; the chosen path ends in `.extension` whatever was typed.
// Empty on Cancel.
QString ChooseSavePath(QWidget* parent, const QString& suggested, const QString& filter,
                       const QString& extension);
