#pragma once
// A Java exception raised while the bridge called into Java, after the bridge cleared
// it: the throwable's class ("java.lang.IllegalStateException") and its message (empty
// for a null message). what() is "class: message".

#include <stdexcept>
#include <string>

namespace tw {

class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, std::string message);

    const std::string& JavaClass() const { return javaClass_; }
    const std::string& Message() const { return message_; }

private:
    std::string javaClass_;
    std::string message_;
};

}  // namespace tw
