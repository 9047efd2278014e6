// The Windows self-extracting decryptor: a minimised main window whose timer steps through the stages
// of the core (key dialogs, progress dialog, the decryption pass, completion dialog).
#include "front_end.h"
#include "own_path.h"
#include "resource_ids.h"
#include "texts.h"
#include "win32_ui.h"

namespace ktf::unseal::win32 {
namespace {

// The module handle, set once by Run before the class is registered; each tick passes it on so
// that every dialog loads its template from this module.
HINSTANCE instance = nullptr;

// Runs the pass on the own program file; a failed pass shows its message, owned by the main window, and
// the program then ends without the completion dialog.
void RunPass(HWND window)
{
    // The path buffer has the work path size; when the path cannot be found, the pass stage gets
    // nullptr, not a partly filled buffer.
    char ownPath[kWorkPathBytes] = {};
    const bool known = OwnProgramPath(ownPath, sizeof(ownPath));
    const PassReport& report = RunPassStage(State(), known ? ownPath : nullptr);
    // A box appears only when PassErrorText gives a text for the outcome; the box is modal, so
    // EndPassStage runs only after the user has closed it.
    if (const char* error = PassErrorText(report.outcome))
        ShowMessage(window, error, kTitle, MB_ICONWARNING);
    EndPassStage(State());
}

void OnMainTick(HWND window)
{
    // Setting a timer with the same id replaces it, so kMainTimerFirstMs from WM_CREATE is used
    // once and each later tick comes kMainTimerMs after the one before.
    SetTimer(window, kMainTimerId, kMainTimerMs, nullptr);
    // The stages decide which action comes next; this switch only carries it out, so the order of
    // dialogs and pass is kept by the stages.
    switch (State().stages.OnMainTick()) {
    case TickAction::None:
        break;
    case TickAction::OpenTheoryDialog:
        RunKeyDialog(instance, window, KeyDialogKind::Theory);
        break;
    case TickAction::OpenKeywordDialog:
        RunKeyDialog(instance, window, KeyDialogKind::Keyword);
        break;
    case TickAction::OpenProgressDialog:
        RunProgressDialog(instance, window);
        break;
    case TickAction::RunPass:
        RunPass(window);
        break;
    case TickAction::StopOpenCompletionAndQuit:
        // The timer is stopped before the completion dialog so that no tick acts while it is open;
        // DestroyWindow then leads to WM_DESTROY and the end of the message loop.
        KillTimer(window, kMainTimerId);
        RunCompletionDialog(instance, window);
        DestroyWindow(window);
        break;
    case TickAction::StopAndQuit:
        KillTimer(window, kMainTimerId);
        DestroyWindow(window);
        break;
    }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // When no timer can be set, no tick ever comes and no stage runs.
        if (SetTimer(window, kMainTimerId, kMainTimerFirstMs, nullptr) == 0)
            ShowMessage(window, kTimerFailed, kTitle); // then idle until the user closes the window
        return 0;
    case WM_TIMER:
        if (wParam == kMainTimerId)
            OnMainTick(window);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kCommandAbout:
            ShowMessage(window, kVersionText, kTitle, MB_ICONINFORMATION);
            return 0;
        case kCommandExit:
            DestroyWindow(window);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    case WM_DESTROY:
        // The window can also be closed by the exit command or the system menu while the timer
        // runs, so it is stopped here as well; PostQuitMessage(0) ends the loop in Run.
        KillTimer(window, kMainTimerId);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool RegisterMainClass(const wchar_t* className)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    // Icons and menu come from this module's resources by their numeric ids, the ones the resource
    // script writes.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconLarge));
    windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(kIconSmall));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = MAKEINTRESOURCEW(kMainMenu);
    windowClass.lpszClassName = className;
    return RegisterClassExW(&windowClass) != 0;
}

} // namespace

UnsealState& State()
{
    static UnsealState state;
    return state;
}

int Run(HINSTANCE programInstance)
{
    instance = programInstance;
    wchar_t className[101] = {};
    // At most 100 characters of the class name fit, plus the terminator.
    LoadStringW(instance, kClassNameString, className, 101);
    if (!RegisterMainClass(className))
        return 1;

    // The window has a caption and a system menu but a size of zero; it is only ever shown
    // minimised.
    HWND window = CreateWindowExW(0, className, WideText(kTitle).get(), WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, 0, 0, 0,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, SW_SHOWMINIMIZED);
    UpdateWindow(window);

    // Accelerators are tried first, so the Alt keys of the accelerator table reach the window as
    // kCommandAbout before normal key handling.
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(kAccelerators));
    MSG message{};
    // GetMessageW gives -1 on error, which the test also takes as the end of the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!TranslateAcceleratorW(message.hwnd, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // After WM_QUIT, wParam holds the code given to PostQuitMessage.
    return static_cast<int>(message.wParam);
}

} // namespace ktf::unseal::win32

// Command-line arguments are ignored.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return ktf::unseal::win32::Run(instance);
}
