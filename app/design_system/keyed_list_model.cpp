#include "design_system/keyed_list_model.h"

namespace keyed_diff {

QList<bool> stableRows(const QList<int> &order)
{
    // The longest increasing subsequence, by patience sorting: tails[k] is the position of
    // the smallest last value of an increasing run of length k + 1 seen so far.
    QList<int> tails;
    QList<int> before(order.size(), -1);
    for (int i = 0; i < order.size(); ++i) {
        const auto at = std::lower_bound(tails.cbegin(), tails.cend(), order[i],
                                         [&order](int position, int value) { return order[position] < value; });
        const auto length = at - tails.cbegin();
        if (length > 0)
            before[i] = tails[length - 1];
        if (at == tails.cend())
            tails.append(i);
        else
            tails[length] = i;
    }
    QList<bool> stable(order.size(), false);
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before[i])
        stable[i] = true;
    return stable;
}

}  // namespace keyed_diff
