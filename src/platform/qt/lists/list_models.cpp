/*
 * Presents the navigation, file and folder lists to Qt's views as flat models that read their
 * entries from the controls on demand. Each model registers as its control's peer and turns the
 * control's calls into model signals. The navigation model can grow in many small steps, so it
 * keeps its own count of announced rows, which may lag behind the list until a queued call catches
 * up. The file and folder models keep no count and announce a change as a full reset, followed by
 * the row to select.
 */
#include "platform/qt/lists/list_models.h"

#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <QStyle>

#include "navigation/list_entry_text.h"
#include "platform/qt/lists/entry_list_view.h"
#include "platform/qt/window/file_names.h"

namespace velmora::qt {
namespace {

// A row shows no more than this many bytes of its entry: far more than the widest list can
// show, and a heading may be a whole line of many megabytes.
constexpr std::size_t kShownBytes = 4096;

}  // namespace

NavigationListModel::NavigationListModel(platform::ListBox& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {
    // Entries already present need no insert signal, as a view attached later asks for the row
    // count itself.
    announced_ = static_cast<int>(list_.Count());
    list_.SetPeer(this);
}

NavigationListModel::~NavigationListModel() { list_.SetPeer(nullptr); }

int NavigationListModel::rowCount(const QModelIndex& parent) const {
    // Answers with the announced rows, not list_.Count(): Qt's views need the count to change only
    // inside a begin/end pair.
    return parent.isValid() ? 0 : announced_;
}

QVariant NavigationListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= announced_) return {};
    const std::string_view entry =
        list_.Item(static_cast<std::size_t>(index.row())).substr(0, kShownBytes);
    return QString::fromStdU16String(ListEntryDisplayText(entry));
}

// A queued announcement may still be pending here; when it runs it counts from 0 and announces
// whatever the list holds by then.
void NavigationListModel::Cleared() {
    beginResetModel();
    announced_ = 0;
    endResetModel();
    emit noteChanged(QString());
}

void NavigationListModel::NoteChanged() {
    // A note follows the entries before it, which are therefore shown now.
    AnnounceAppended();
    emit noteChanged(QString::fromStdString(list_.Note()));
}

// The first append queues one call and the rest before it runs add nothing, so 500 appends in a
// row become a single insertion. The call reads the count itself, which is why the argument is
// ignored. Qt drops it if the model is destroyed first.
void NavigationListModel::Appended(std::size_t) {
    if (announcementQueued_) return;
    announcementQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            announcementQueued_ = false;
            AnnounceAppended();
        },
        Qt::QueuedConnection);
}

void NavigationListModel::AnnounceAppended() {
    const int count = static_cast<int>(list_.Count());
    if (count <= announced_) return;
    // Both ends are inclusive: with 10 rows announced and 25 in the list, rows 10 to 24 are
    // inserted. An empty range would break Qt's rule, hence the return above.
    beginInsertRows(QModelIndex(), announced_, count - 1);
    announced_ = count;
    endInsertRows();
}

void NavigationListModel::ItemIndexChanged() {
    const int row = list_.ItemIndex();
    // The selection may name an entry still waiting to be announced, for which a view would get no
    // valid index. A row of -1 never gets here.
    if (row >= announced_) AnnounceAppended();
    emit itemIndexChanged(row);
}

void BrowserListModel::EntriesChanged() {
    beginResetModel();
    endResetModel();
    // Sent after the reset, which makes a view forget its current entry.
    emit itemIndexChanged(SelectedRow());
}

void BrowserListModel::EntriesUpdated() {
    // Must go out before the reset, while a listener can still read what the reset loses, such as
    // the scroll value that EntryListView::reset() sets to 0.
    emit entriesUpdating();
    beginResetModel();
    endResetModel();
    emit entriesUpdated(SelectedRow());
}

void BrowserListModel::ItemIndexChanged() { emit itemIndexChanged(SelectedRow()); }

FileListModel::FileListModel(FileListBox& list, QObject* parent)
    : BrowserListModel(parent), list_(list) {
    list_.SetPeer(this);
}

FileListModel::~FileListModel() { list_.SetPeer(nullptr); }

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.Count());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= list_.Count())
        return {};
    return DisplayFileName(list_.Item(static_cast<std::size_t>(index.row())));
}

void FileListModel::NoteChanged() { emit noteChanged(QString::fromStdString(list_.Note())); }

DirectoryListModel::DirectoryListModel(DirectoryListBox& list, QObject* parent)
    : BrowserListModel(parent), list_(list) {
    list_.SetPeer(this);
}

DirectoryListModel::~DirectoryListModel() { list_.SetPeer(nullptr); }

int DirectoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.Entries().size());
}

QVariant DirectoryListModel::data(const QModelIndex& index, int role) const {
    const auto& entries = list_.Entries();
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= entries.size()) return {};
    const DirectoryListBox::Entry& entry = entries[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return DisplayFileName(entry.label);
        case Qt::DecorationRole:
            // An archive stands among the folders with a picture of its own.
            if (entry.archive) return QApplication::style()->standardIcon(QStyle::SP_DriveFDIcon);
            return QApplication::style()->standardIcon(entry.open ? QStyle::SP_DirOpenIcon
                                                                  : QStyle::SP_DirClosedIcon);
        // EntryRowDelegate indents by 8 pixels a level, so level 2 starts 16 pixels further right
        // than level 0.
        case kLevelRole:
            return entry.level;
        default:
            return {};
    }
}

}  // namespace velmora::qt
