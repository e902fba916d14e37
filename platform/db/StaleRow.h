// The refusal of an update whose row another user changed or deleted after this copy read it,
// so that a caller can tell it from what the database refused in the row itself.
#pragma once

#include "rtl/Exceptions.h"

class EStaleRowError : public EDatabaseError {
public:
  using EDatabaseError::EDatabaseError;
};
