#pragma once

namespace lumora {

// Makes the owner-painted controls of the donation dialog known to assistive technology
// (button and link with a press action, picture as a graphic). Safe to call repeatedly.
void InstallDonateAccessibility();

} // namespace lumora
