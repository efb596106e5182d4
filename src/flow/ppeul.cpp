/*
 * Passes the configured legal addresses to openInBrowser, one per method.
 */
#include "flow/ppeul.h"

#include "platform/ui/Browser.h"

namespace dl {

void ppeul::pp() { openInBrowser(world(), privacyPolicy); }
void ppeul::eula() { openInBrowser(world(), endUserTerms); }

}  // namespace dl
