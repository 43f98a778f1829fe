#pragma once
// Whether the tests run under Wine, whose Windows differs from Windows itself in what a few
// tests look at (docs/windows.md names each difference); a test skips only what Wine cannot show.

namespace nembra::platform::test_support {

bool running_under_wine();

}  // namespace nembra::platform::test_support
