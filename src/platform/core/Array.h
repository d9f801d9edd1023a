#pragma once
// A fixed-shape designer array. It behaves as a vector; the distinct type tells the
// field registry (and run-time field access) that the field is an array, not a list.

#include <vector>

namespace tw {

template <class T>
class Array : public std::vector<T> {
public:
    using std::vector<T>::vector;
};

}  // namespace tw
