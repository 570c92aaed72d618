#pragma once

namespace nelvo::panels {

// The modal results the message and progress windows end with, by the
// numbers callers test for.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6 };

}  // namespace nelvo::panels
