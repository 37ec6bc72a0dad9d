#pragma once

#include <QStringView>

namespace wm::lexicon {

// Where the next `needle` not escaped by a backslash starts, for positions
// that only grow: a search is done again only when the last answer lies
// behind the position asked about, so a line full of openings without their
// close is still read in linear time.
class DslFinder {
public:
    DslFinder(QStringView line, QStringView needle) : line_(line), needle_(needle) {}

    qsizetype from(qsizetype pos)
    {
        if (searched_ && searchedFrom_ <= pos && (found_ < 0 || found_ >= pos))
            return found_;
        searched_ = true;
        searchedFrom_ = pos;
        found_ = -1;
        for (qsizetype i = pos; i + needle_.size() <= line_.size(); ++i) {
            if (line_[i] == u'\\') {
                ++i;
                continue;
            }
            if (line_.mid(i, needle_.size()) == needle_) {
                found_ = i;
                break;
            }
        }
        return found_;
    }

private:
    QStringView line_;
    QStringView needle_;
    bool searched_ = false;
    qsizetype searchedFrom_ = 0;
    qsizetype found_ = -1;
};

}  // namespace wm::lexicon
