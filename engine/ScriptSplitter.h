#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <vector>

// Cuts a script into the batches sent to the server, at its "GO" lines. An occurrence of
// "GO" (any case) is a separator when only white space (code 32 or less) comes before it on its
// line and, after it, white space alone, or at least one white space character then comments
// closed on that line (/* */, which nest, a -- comment last) with only white space between and
// after them: a "go" ending a line of other text, "GO 3", "GO;", "GO--x" or "GOD" is not cut,
// nor a GO line whose /* closes on a later line. A "GO" inside a comment or quoted text ('...',
// "..." or [...], the closing character doubled inside) is text, as the server reads it; a
// construct left open keeps the rest of the script. The batch is everything before the "GO";
// the next one starts right after a bare "GO", with the rest of its line and its line end, or at
// the line end of a GO line with comments. An empty batch is not returned; a batch of white
// space is. The batches are views into `text`.
std::vector<QStringView> SplitScript(QStringView text);

// The same cut on the bytes of single-byte or UTF-8 text, where every character the rule
// looks at is one ASCII byte: the batches are cut before they are decoded.
std::vector<QByteArrayView> SplitScript(QByteArrayView text);
