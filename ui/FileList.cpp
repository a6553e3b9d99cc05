/*
 * Lists the files of one folder that end in a given suffix, several selectable at once. setFolder
 * and setSuffix each store their value and call Fill, which rebuilds the items from disk and gives
 * back, by name, the selection and current item of entries still present.
 */
#include "FileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSignalBlocker>

#include "RealDisk.h"
#include "VelmarError.h"

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FileList::setFolder(const QString& folder) {
    const QString path =
        folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Another folder's entries are other files, even where the names repeat.
    if (path != m_folder) {
        // Signals stay blocked so this clear reports no selection change, and emptying the list
        // here leaves Fill nothing to carry over from the old folder.
        const QSignalBlocker quiet(this);
        clear();
    }
    m_folder = path;
    Fill();
}

void FileList::setSuffix(const QString& suffix) {
    m_suffix = suffix;
    Fill();
}

QString FileList::filePath(int index) const { return QDir(m_folder).filePath(item(index)->text()); }

// Rereads the folder; entries still there keep their selection.
void FileList::Fill() {
    const QSignalBlocker quiet(this);
    QSet<QString> selected;
    for (const QListWidgetItem* entry : selectedItems()) selected.insert(entry->text());
    const QString current = currentItem() ? currentItem()->text() : QString();
    clear();
    if (m_folder.isEmpty() || m_suffix.isEmpty()) return;

    QStringList names;
    try {
        names = RealDisk().FilesIn(m_folder, m_suffix);
    } catch (const VelmarError&) {
        return;  // a folder that cannot be read shows no files
    }
    for (const QString& name : names) {
        auto* entry = new QListWidgetItem(name, this);
        // NoUpdate makes the entry current without touching the selection, which the next line
        // restores from the saved names.
        if (name == current) setCurrentItem(entry, QItemSelectionModel::NoUpdate);
        entry->setSelected(selected.contains(name));
    }
}
