#pragma once

namespace ih {

/// The advertising handler. Only its process-wide flag exists so far: the chase sets it so that no
/// advert is requested while the player drives, and the menu clears it.
///
/// TODO(advertising): the handler itself (consent, interstitial and rewarded adverts) joins this
/// class and reads the flag before every request.
class GoogleAdmobHandler {
public:
    /// True while a chase runs; advert requests are held back then.
    static inline bool isPlaying = false;
};

} // namespace ih
