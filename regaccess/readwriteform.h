#pragma once

#include "shell/chipwindow.h"
#include "shell/windowdesign.h"

#include <memory>

namespace cm {
class Control;
class ControlHost;
} // namespace cm

namespace regaccess {

class ControlPort;
class ImageList;
class RegisterLoader;
class RegisterTree;
class SlaveAnswer;

// The register access window: the register display control ZALRegInfo1 above the register
// tree. A click on a node loads it into the control; the main window's polling timer serves the
// control's requests from the window's load on, and the window answers the control's bit clicks
// at once. Loaded once, it only hides when closed.
class ReadWriteForm : public shell::ChipWindow {
    Q_OBJECT
public:
    static constexpr char Name[] = "ReadWriteForm";

    static constexpr int LeftTwips = 60;
    static constexpr int TopTwips = 345;
    static constexpr int InitialWidthTwips = 7395;
    static constexpr int InitialHeightTwips = 8340;
    static constexpr int HeldWidthTwips = 7480;
    static constexpr int MinHeightTwips = 5000;
    static constexpr int TreeHeightOffsetTwips = 4300;
    static constexpr int RegInfoTopTwips = 120;
    static constexpr int RegInfoHeightTwips = 3780;
    // The tree starts right under the control, which reaches below the tree's designed top of
    // 3840 twips (there its chart shows the bottom of its scale). The window's heights grow by
    // as much, so the tree keeps its designed heights.
    static constexpr int TreeTopTwips = RegInfoTopTwips + RegInfoHeightTwips;
    static constexpr int TreeShiftTwips = TreeTopTwips - 3840;
    // Its frame goes to its place in the work area when first shown.
    static constexpr shell::WindowDesign design() {
        return {InitialWidthTwips, InitialHeightTwips + TreeShiftTwips, true, LeftTwips, TopTwips};
    }

    // Loads the window: creates its controls, sets ServiceRegisterAccess, builds the tree and
    // refreshes the temperature coding from the chip.
    explicit ReadWriteForm(QWidget* parent = nullptr);
    ~ReadWriteForm() override;

    cm::Control* regInfo() const { return m_regInfo; }
    RegisterTree* tree() const { return m_tree; }
    ControlPort& port() const { return *m_port; }

protected:
    void closeIdle(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createRegInfo();
    void loadFromChip() override;
    void registerLoaded();
    void applyResizeRules();

    cm::ControlHost* m_host = nullptr;
    cm::Control* m_regInfo = nullptr;
    ImageList* m_images = nullptr;
    RegisterTree* m_tree = nullptr;
    std::unique_ptr<ControlPort> m_port;
    std::unique_ptr<RegisterLoader> m_loader;
    SlaveAnswer* m_answer = nullptr;
    bool m_resizing = false;
};

} // namespace regaccess
