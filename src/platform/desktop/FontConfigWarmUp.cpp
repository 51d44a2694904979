#include "desktop/FontConfigWarmUp.h"

#ifdef KELVARO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kelvaro {

FontConfigWarmUp::FontConfigWarmUp()
{
#ifdef KELVARO_HAVE_FONTCONFIG
    // Fontconfig loads its configuration once per process and guards it itself; Qt's own first
    // call then takes the configuration read here (or waits for it to be complete).
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace kelvaro
