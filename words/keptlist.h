// Where a web page keeps the player's own list.

#pragma once

#include <QString>

#include <optional>

/// Where a web page keeps the player's own list of words: the browser's
/// storage for the site, which outlives reloads and restarts of the browser.
/// A list is kept whole or not at all: a write that fails leaves the list
/// kept before as it was.
class KeptList
{
public:
    /// Why the browser kept, or gave back, nothing.
    enum class Fault {
        None,
        Full,         ///< the room the browser gives the site is full
        Refused,      ///< the browser lets the site keep nothing: its settings, or a private window
        NotKeptWhole, ///< the browser took the list but gives back another
        Other,        ///< anything else, in the browser's own words
    };
    struct Outcome
    {
        Fault fault = Fault::None;
        QString browserSays; ///< the browser's own words for a fault
    };

    virtual ~KeptList() = default;

    /// The list kept, or none; \a outcome, when given, says why none could
    /// be read.
    virtual std::optional<QString> read(Outcome *outcome = nullptr) const = 0;
    /// Keeps \a list in place of the one kept before, or leaves that one.
    virtual Outcome keep(const QString &list) = 0;
    /// Keeps no list any more.
    virtual Outcome forget() = 0;
};

/// A list kept in memory, for as long as the program runs: the desktop's,
/// where the player's list is a file of their own, and the tests'.
class KeptListInMemory final : public KeptList
{
public:
    std::optional<QString> read(Outcome *outcome = nullptr) const override
    {
        if (outcome)
            *outcome = {};
        return list_;
    }

    Outcome keep(const QString &list) override
    {
        if (failure_.fault == Fault::None)
            list_ = list;
        return failure_;
    }

    Outcome forget() override
    {
        if (failure_.fault == Fault::None)
            list_.reset();
        return failure_;
    }

    /// Every later write fails with \a outcome, as a browser that refuses
    /// to keep more; what is kept can still be read.
    void failWith(Outcome outcome) { failure_ = std::move(outcome); }

private:
    std::optional<QString> list_;
    Outcome failure_;
};
