#pragma once
// Identifies a page for navigation. It has no operations; PageBaseLink is the one kind.

namespace tw {

class IPageBaseLink {
public:
    virtual ~IPageBaseLink() = default;

protected:
    IPageBaseLink() = default;
    IPageBaseLink(const IPageBaseLink&) = default;
    IPageBaseLink(IPageBaseLink&&) = default;
    IPageBaseLink& operator=(const IPageBaseLink&) = default;
    IPageBaseLink& operator=(IPageBaseLink&&) = default;
};

}  // namespace tw
