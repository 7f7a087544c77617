#pragma once

namespace tarvolaqb {

// The two settings the transaction builders read.
struct PostingOptions {
    bool useClass = false;
    bool postPOCreditTax = false;
};

}  // namespace tarvolaqb
