// The framed panel behind every text on screen. Until text boxes are drawn
// this is only the base that the text-box table owns and deletes.
#pragma once

namespace velquin {

class TextBox {
  public:
    TextBox() = default;
    virtual ~TextBox() = default;

    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;
};

}  // namespace velquin
