#pragma once

#include "form/services.h"

// The modal message titled "ATTENTION PLEASE !!!" with one OK button. It returns
// once the user has dismissed it.
class Attention {
public:
    virtual void ShowAttention(const Text &prompt) = 0;

protected:
    ~Attention() = default;
};
