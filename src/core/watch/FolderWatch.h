#pragma once
// Looks after one folder (or a whole tree): each supported file that
// appears or changes is reported when first seen, and again once it has
// stopped growing. The file system's change notices start a look at once;
// a look every few seconds besides catches what they miss (network and
// some other file systems send none).
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <set>
#include <string>

#include "watch/FileSettling.h"
#include "watch/FileStamp.h"

class FolderWatch : public QObject {
    Q_OBJECT
public:
    // root ends with the separator. ignore tells a file (with its stamp)
    // that needs no look: converted already, or on its way.
    FolderWatch(std::string root, bool recursive, double settleSeconds,
                std::function<bool(const std::string&, const FileStamp&)> ignore, QObject* parent = nullptr);

    void start();
    void stop();

signals:
    void found(const std::string& path);
    // relativeFolder: "" for the root, "a/b" below it.
    void settled(const std::string& path, const std::string& relativeFolder, const FileStamp& stamp);

private:
    void look();
    void watchFolder(const std::string& folder);

    std::string root_;
    bool recursive_;
    std::string patterns_;
    std::function<bool(const std::string&, const FileStamp&)> ignore_;
    FileSettling settling_;
    QFileSystemWatcher notices_;
    std::set<std::string> watched_;
    QTimer ticks_;
    QElapsedTimer clock_;
    bool changed_ = true;   // a notice came since the last look
    int quietTicks_ = 0;
};
