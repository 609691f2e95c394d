// SPDX-License-Identifier: MIT
#include "WildcardMask.h"

#include "Errors.h"

#include <vector>

namespace platform {

namespace {

// Folds only ASCII a to z to upper case; any other character, including non-ASCII letters, must
// match by its exact code.
QChar folded(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

// One step of a mask: a literal, "?", "*" or a bracketed set.
struct MaskStep {
    enum Kind { Literal, AnyOne, AnyRun, Set } kind = Literal;
    QChar literal;
    bool negated = false;
    std::vector<std::pair<QChar, QChar>> ranges; // folded, inclusive

    bool accepts(QChar c) const
    {
        switch (kind) {
        case Literal:
            return folded(c) == literal;
        case AnyOne:
        case AnyRun:
            return true;
        case Set:
            break;
        }
        const QChar f = folded(c);
        bool inSet = false;
        for (const auto &[low, high] : ranges) {
            if (f >= low && f <= high) {
                inSet = true;
                break;
            }
        }
        // In the set and not negated, or outside it and negated, gives true.
        return inSet != negated;
    }
};

std::vector<MaskStep> parseMask(const QString &mask)
{
    std::vector<MaskStep> steps;
    for (qsizetype p = 0; p < mask.size(); ++p) {
        MaskStep step;
        const QChar c = mask.at(p);
        if (c == u'*') {
            // A run of "*" becomes a single step, so "**" acts as "*" and backtracking has one
            // star to return to.
            if (!steps.empty() && steps.back().kind == MaskStep::AnyRun)
                continue;
            step.kind = MaskStep::AnyRun;
        } else if (c == u'?') {
            step.kind = MaskStep::AnyOne;
        } else if (c == u'[') {
            step.kind = MaskStep::Set;
            ++p;
            // "!" negates only directly after "["; elsewhere it is a plain member.
            if (p < mask.size() && mask.at(p) == u'!') {
                step.negated = true;
                ++p;
            }
            // "]" always closes the set, so "[]" is an empty set and raises MaskError.
            while (p < mask.size() && mask.at(p) != u']') {
                const QChar low = folded(mask.at(p));
                // A "-" makes a range only when a character other than "]" follows it: "[a-]"
                // holds the two members "a" and "-".
                if (p + 2 < mask.size() && mask.at(p + 1) == u'-' && mask.at(p + 2) != u']') {
                    step.ranges.emplace_back(low, folded(mask.at(p + 2)));
                    p += 3;
                } else {
                    step.ranges.emplace_back(low, low);
                    ++p;
                }
            }
            // Positions count from 1; an unclosed or empty set is reported where it went wrong.
            if (p >= mask.size() || step.ranges.empty())
                throw MaskError(mask, int(p + 1));
        } else {
            step.literal = folded(c);
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// Greedy match with backtracking to the last "*": linear in practice, no recursion.
bool matches(QStringView name, const std::vector<MaskStep> &steps)
{
    size_t step = 0;
    qsizetype pos = 0;
    size_t starStep = steps.size();
    qsizetype starPos = 0;
    while (pos < name.size()) {
        // A star first matches nothing; its step and position are kept for backtracking.
        if (step < steps.size() && steps[step].kind == MaskStep::AnyRun) {
            starStep = step++;
            starPos = pos;
        } else if (step < steps.size() && steps[step].accepts(name[pos])) {
            ++step;
            ++pos;
        } else if (starStep < steps.size()) {
            step = starStep + 1;
            pos = ++starPos;
        } else {
            return false;
        }
    }
    // Stars left at the end of the mask match the empty rest.
    while (step < steps.size() && steps[step].kind == MaskStep::AnyRun)
        ++step;
    return step == steps.size();
}

} // namespace

bool matchesMask(const QString &name, const QString &mask)
{
    // The mask is parsed again on each call.
    return matches(name, parseMask(mask));
}

} // namespace platform
