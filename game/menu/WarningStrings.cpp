/*
 * Turns each message request into the text for the current language. The accessors only name a
 * pair of constants from the header and hand it to Pick, which makes the choice; SaveNoticeText
 * first maps a notice to its pair.
 */
#include "game/menu/WarningStrings.h"

#include "game/menu/Localization.h"

namespace ih {
namespace {
// The language is read on every call, so a switch affects the next request but not strings already
// handed out. Arguments go Russian first; swapping them would still compile.
std::string Pick(const char* ru, const char* eng) {
    return Localization::currentLanguage() == GameEnums::Language::RU ? ru : eng;
}
} // namespace

std::string WarningStrings::InternetConnectionWarning() {
    return Pick(internetConnectionWarning_Ru, internetConnectionWarning_Eng);
}
std::string WarningStrings::LogInRequestWarning() {
    return Pick(logInRequestWarning_Ru, logInRequestWarning_Eng);
}
std::string WarningStrings::LoadGeneralGameWarning() {
    return Pick(loadGeneralGameWarning_Ru, loadGeneralGameWarning_Eng);
}
std::string WarningStrings::ThanksForReview() {
    return Pick(thaksForSendReview_Ru, thaksForSendReview_Eng);
}
std::string WarningStrings::FillStringsRequest() {
    return Pick(fillStringsRequest_Ru, fillStringsRequest_Eng);
}
std::string WarningStrings::NotImplementedFunc() {
    return Pick(notImplementedFunc_Ru, notImplementedFunc_Eng);
}
std::string WarningStrings::DontHaveMoney() {
    return Pick(dontHaveMoney_Ru, dontHaveMoney_Eng);
}
std::string WarningStrings::DontHaveExperience() {
    return Pick(dontHaveExperience_Ru, dontHaveExperience_Eng);
}
std::string WarningStrings::CanImproveTruck() {
    return Pick(canImproveTruck_Ru, canImproveTruck_Eng);
}
std::string WarningStrings::GooglePSLogInSuccessfully() {
    return Pick(googlePSLogInSuccessfully_Ru, googlePSLogInSuccessfully_Eng);
}

// Having no default lets compilers warn when a new SaveNotice lacks a case. A value outside the
// listed ones gives an empty string.
std::string WarningStrings::SaveNoticeText(SaveNotice notice) {
    switch (notice) {
    case SaveNotice::ProgressRecovered:
        return Pick(progressRecovered_Ru, progressRecovered_Eng);
    case SaveNotice::ProgressLost:
        return Pick(progressLost_Ru, progressLost_Eng);
    case SaveNotice::SavingFailed:
        return Pick(savingFailed_Ru, savingFailed_Eng);
    case SaveNotice::SaveUnreadable:
        return Pick(saveUnreadable_Ru, saveUnreadable_Eng);
    }
    return {};
}

} // namespace ih
