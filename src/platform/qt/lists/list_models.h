#pragma once

#include <QAbstractListModel>

#include "browser/directory_list_box.h"
#include "browser/file_list_box.h"
#include "platform/browser_peers.h"
#include "platform/list_box.h"

namespace velmora::qt {

// The navigation list's entries (code page 932 bytes) as rows. Appends are announced to the
// view in batches: at most once per dispatch of the message loop, and once more when control
// is back in the loop after the appending handler, so a scan that appends a million entries
// does not lay out or repaint per entry. The view never sees more rows than were announced.
class NavigationListModel final : public QAbstractListModel, public platform::ListBoxPeer {
    Q_OBJECT
  public:
    NavigationListModel(platform::ListBox& list, QObject* parent);
    ~NavigationListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void Cleared() override;
    void Appended(std::size_t count) override;
    void ItemIndexChanged() override;
    void NoteChanged() override;

    // Announces the entries appended since the last announcement.
    void AnnounceAppended();

  signals:
    void itemIndexChanged(int row);
    // The list's note, to be shown below the rows announced with it.
    void noteChanged(const QString& note);

  private:
    platform::ListBox& list_;
    int announced_ = 0;
    bool announcementQueued_ = false;
};

// The rows of a file-browser list, reset whenever its control rebuilds its entries.
class BrowserListModel : public QAbstractListModel, public platform::BrowserControlPeer {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    void EntriesChanged() override;
    void EntriesUpdated() override;
    void ItemIndexChanged() override;

  signals:
    void itemIndexChanged(int row);
    // Around a reading for what changed on disk: the view keeps its scroll position.
    void entriesUpdating();
    void entriesUpdated(int row);

  protected:
    // The control's selected entry, -1 when none.
    virtual int SelectedRow() const = 0;
};

// The file list's entries: bare names in the file system's encoding, decoded for display only.
class FileListModel final : public BrowserListModel {
    Q_OBJECT
  public:
    FileListModel(FileListBox& list, QObject* parent);
    ~FileListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void NoteChanged() override;

  signals:
    void noteChanged(const QString& note);

  private:
    int SelectedRow() const override { return list_.ItemIndex(); }
    FileListBox& list_;
};

// The folder list's entries: the path from the root down, indented per level, the open
// folders with an open-folder icon, then the sub-folders.
class DirectoryListModel final : public BrowserListModel {
    Q_OBJECT
  public:
    DirectoryListModel(DirectoryListBox& list, QObject* parent);
    ~DirectoryListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    int SelectedRow() const override { return list_.ItemIndex(); }
    DirectoryListBox& list_;
};

}  // namespace velmora::qt
