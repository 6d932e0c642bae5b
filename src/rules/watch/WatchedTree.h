#pragma once
// Which files of a watched folder may be converted. A watched folder may be
// one other people can write (a drop folder): a link planted there must not
// make the watcher convert a file it was never given. So a file is taken only
// when it lies, links resolved, inside the watched tree and outside the
// output folder (a link to the outputs would convert them again for ever),
// and no link on its way from the watched folder belongs to another user.
#include <string>

class WatchedTree {
public:
    // root and outputFolder end with the separator.
    WatchedTree(const std::string& root, const std::string& outputFolder);

    // Why the file at path (root joined with a relative path) is not
    // converted; "" when it may be.
    std::string Problem(const std::string& path) const;

private:
    std::string root_;
    std::string canonicalRoot_;
    std::string canonicalOutput_;
};
