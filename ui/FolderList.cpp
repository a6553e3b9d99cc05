/*
 * A single-choice list showing the chosen folder as its chain of indented ancestors, followed by
 * its subfolders, each item holding its full path in Qt::UserRole. setPath checks and cleans a
 * folder, then Fill rebuilds the items and pathChanged is emitted. A double-click, or Return or
 * Enter, calls Open, which feeds the item's stored path back into setPath.
 */
#include "FolderList.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

#include "SortedEntries.h"

namespace {

constexpr int kIndentSpaces = 3;

QListWidgetItem* FolderItem(const QIcon& icon, const QString& name, const QString& path,
                            int depth) {
    // The indent is depth times three spaces, so depth 2 gets six.
    auto* item = new QListWidgetItem(icon, QString(qsizetype{depth} * kIndentSpaces, u' ') + name);
    item->setData(Qt::UserRole, path);
    item->setToolTip(path);
    return item;
}

// "/", "/a", "/a/b" for "/a/b".
QStringList Ancestry(const QString& path) {
    QStringList chain{QStringLiteral("/")};
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString sofar;
    for (const QString& part : parts) chain << (sofar += u'/' + part);
    return chain;
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Open(item); });
}

bool FolderList::setPath(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QFileInfo info(folder);
    // The folder must be a readable, executable directory, or the call answers false and the
    // current path stays.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return false;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // An unchanged path answers true without refilling or emitting pathChanged.
    if (path == m_path) return true;
    m_path = path;
    Fill();
    emit pathChanged(m_path);
    return true;
}

void FolderList::Fill() {
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    const QStringList chain = Ancestry(m_path);
    QListWidgetItem* open = nullptr;
    // For "/a/b" this adds "/" at depth 0, "a" at 1 and "b" at 2; subfolders then go at depth 3,
    // and the last ancestor, the folder itself, is made current.
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString name = depth == 0 ? QStringLiteral("/") : chain[depth].section(u'/', -1, -1);
        open = FolderItem(openIcon, name, chain[depth], depth);
        addItem(open);
    }

    for (const QString& name : SortedEntries(m_path, {}, QDir::Dirs | QDir::NoDotAndDotDot))
        addItem(FolderItem(closedIcon, name, QDir(m_path).filePath(name),
                           static_cast<int>(chain.size())));

    setCurrentItem(open);
    scrollToItem(open);
}

void FolderList::Open(const QListWidgetItem* item) {
    if (item) setPath(item->data(Qt::UserRole).toString());
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    // Without this a keyboard user could highlight folders but never open one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Open(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}
