/*
 * Holds the fixed messages shown to the player and the functions that fetch them. Each message is
 * a pair of compile-time constants, one ending in _Ru and one in _Eng, and callers normally go
 * through a static accessor that returns the fitting one as its own std::string. Nothing here has
 * state, so no instance is needed. A new message needs both constants and an accessor, or a case
 * in SaveNoticeText.
 */
#pragma once
#include "game/session/SaveNotices.h"

#include <string>

namespace ih {

/// The player messages in both languages. Each accessor gives its Russian text while the current
/// language is RU and its English text for any other value.
class WarningStrings {
public:
    // The Cyrillic texts are plain narrow literals, so their bytes depend on the encoding the
    // source is saved and compiled in.
    static constexpr const char* internetConnectionWarning_Ru =
        "Что-то пошло не так. Пожалуйста, проверьте подключение к интернету и попробуйте снова.";
    static constexpr const char* internetConnectionWarning_Eng =
        "Something went wrong. Please, check your internet connection and try again.";
    // Neighbouring literals are joined with nothing between them, so the space closing each piece
    // is what separates the words.
    static constexpr const char* logInRequestWarning_Ru =
        "Пожалуйста, войдите в систему с помощью кнопки ''Войти'' в главном меню, чтобы увидеть "
        "лидеров и свою позицию в рейтингах.";
    // The doubled marks around the button name are two apostrophes each, which need no escaping
    // inside the literal.
    static constexpr const char* logInRequestWarning_Eng =
        "Please login with ''LogIn'' button in main menu to look at leaders and your position in "
        "leaderboards.";
    static constexpr const char* loadGeneralGameWarning_Ru =
        "Пожалуйста, подождите пока сгенерируется мир. при недавнем запуске игры Это может занять "
        "немного времени.";
    static constexpr const char* loadGeneralGameWarning_Eng =
        "Please wait while the world is generated. on a recent launch of the game This may take a "
        "little time.";
    static constexpr const char* thaksForSendReview_Ru =
        "отзыв успешно отправлен! спасибо за уделенное вами время на тестирование данной версии игры.";
    static constexpr const char* thaksForSendReview_Eng =
        "Feedback sent successfully! Thank you for your time in testing this version of the game.";
    /// The sample address shown inside the fill-in request (an example only; nothing is sent to it).
    static constexpr const char* sampleMailAddress = "player@example.com";
    // The address is typed into both texts rather than taken from sampleMailAddress, so changing
    // it means editing three places.
    static constexpr const char* fillStringsRequest_Ru =
        "пожалуйста, заполните поле вашей почты (например : player@example.com), а так же укажите "
        "ваше устройство, если оно не указано.";
    static constexpr const char* fillStringsRequest_Eng =
        "please fill in your mail field (for example : player@example.com), and indicate your device "
        "if it is not specified.";
    static constexpr const char* notImplementedFunc_Ru =
        "извините, эта функция пока недоступна, но появится в скором времени.";
    static constexpr const char* notImplementedFunc_Eng =
        "sorry, this feature is not yet available, but will appear shortly.";
    // The gun shop shows this when the price is above the player's coins. For an upgrade at 1000,
    // a player with 999 sees it and one with 1000 does not.
    static constexpr const char* dontHaveMoney_Ru = "у вас недостаточно денег";
    static constexpr const char* dontHaveMoney_Eng = "you do not have enough money";
    // The matching purchase result is NotEnoughExperience, which BuyFirePoint tests before coins.
    static constexpr const char* dontHaveExperience_Ru = "у вас недостаточно опыта";
    static constexpr const char* dontHaveExperience_Eng = "you do not have enough experience";
    // ShopPurchases::CanImproveTruck looks at experience alone, so a player it holds for may still
    // lack the coins for the upgrade.
    static constexpr const char* canImproveTruck_Ru =
        "Вы достигли нового уровня! Теперь вы можете улучшить свой грузовик и добавить слот для оружия";
    static constexpr const char* canImproveTruck_Eng =
        "You have reached a new level! Now you can upgrade your truck and add a weapon slot";
    static constexpr const char* googlePSLogInSuccessfully_Ru =
        "вход выполнен успешно! теперь вы можете участвовать в рейтингах среди игроков в разделе "
        "''статистика''!";
    static constexpr const char* googlePSLogInSuccessfully_Eng =
        "Login successful! Now you can participate in ratings among players in the section '' "
        "statistics ''!";

    // What the save files' troubles tell the player.
    static constexpr const char* progressRecovered_Ru =
        "Сохранение было повреждено, поэтому восстановлена последняя исправная копия вашего прогресса.";
    static constexpr const char* progressRecovered_Eng =
        "Your save was damaged, so the last good copy of your progress has been restored.";
    // Unlike progressRecovered, this covers the case with no good copy left. It promises that the
    // damaged file is kept, so the wording depends on the save code doing so.
    static constexpr const char* progressLost_Ru =
        "Сохранение было повреждено, и исправной копии не нашлось, поэтому игра начата заново. "
        "Повреждённый файл отложен в сторону.";
    static constexpr const char* progressLost_Eng =
        "Your save was damaged and no good copy was left, so the game has started afresh. The damaged "
        "file has been set aside.";
    // Describes a failed write with the progress still held by the game, hence the promise of
    // another try.
    static constexpr const char* savingFailed_Ru =
        "Не удалось сохранить прогресс. Он не потерян: игра попробует сохранить его снова.";
    static constexpr const char* savingFailed_Eng =
        "Your progress could not be saved. It is not lost: the game will try to save it again.";
    // Makes two promises, an untouched file and no saving until a restart; if the save code
    // changes either, both languages need new wording.
    static constexpr const char* saveUnreadable_Ru =
        "Не удалось прочитать сохранение. Файл не тронут, но до перезапуска игры прогресс не сохраняется.";
    static constexpr const char* saveUnreadable_Eng =
        "Your save could not be read. The file is left untouched, but progress is not saved until the "
        "game is started again.";

    // The accessors return by value, so a caller may keep or alter the text without touching the
    // constants.
    static std::string InternetConnectionWarning();
    static std::string LogInRequestWarning();
    static std::string LoadGeneralGameWarning();
    static std::string ThanksForReview();
    static std::string FillStringsRequest();
    static std::string NotImplementedFunc();
    static std::string DontHaveMoney();
    static std::string DontHaveExperience();
    static std::string CanImproveTruck();
    static std::string GooglePSLogInSuccessfully();
    /// The text of a save notice.
    static std::string SaveNoticeText(SaveNotice notice);
};

} // namespace ih
