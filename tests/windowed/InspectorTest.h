#pragma once

#include "tests/windowed/MainWindowScene.h"

#include "app/pages/ValidationFailedBox.h"
#include "world/EditMode.h"

#include <wx/textctrl.h>

#include <stdexcept>
#include <string>
#include <vector>

/// The main window of MainWindowScene, with a new document for every test,
/// as the inspector sees it. The inspector's "Validation Failed" box is
/// recorded in `boxes` instead of shown.
class InspectorTest : public MainWindowScene
{
protected:
    void SetUp() override
    {
        MainWindowScene::SetUp();
        showValidationFailed = [this](const wxString& text) { boxes.push_back(text); };
    }

    void TearDown() override { showValidationFailed = showValidationFailedBox; }

    /// Switches the main window to the mode through its Edit Mode tool bar command.
    static void enterEditMode(EditMode mode) { command(215 + static_cast<int>(mode)); }

    static wxPropertyGridManager& inspector()
    {
        const wxAuiPaneInfoArray& panes = wxAuiManager::GetManager(window)->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (auto* manager = dynamic_cast<wxPropertyGridManager*>(panes.Item(i).window))
                return *manager;
        throw std::logic_error("the main window has no property inspector");
    }

    /// The page of the current edit mode.
    static wxPropertyGridPage& shownPage() { return *inspector().GetPage(inspector().GetSelectedPage()); }

    /// Types a value into the shown page, as the grid does when the user ends an edit.
    static void edit(const char* name, const wxVariant& value)
    {
        ASSERT_TRUE(inspector().GetGrid()->ChangePropertyValue(name, value)) << name;
    }

    /// Types the text into the shown page's editor of the property as the
    /// keyboard does, character by character (a character that the editor's
    /// validator eats is not entered), and ends the edit as Enter does.
    static void type(const char* name, const wxString& text)
    {
        wxPropertyGrid& grid = *inspector().GetGrid();
        ASSERT_TRUE(grid.SelectProperty(name, true)) << name;
        auto* editor = dynamic_cast<wxTextCtrl*>(grid.GetEditorControl());
        ASSERT_NE(editor, nullptr) << name;
        editor->SetValue(wxString());
        for (const wxUniChar c : text)
        {
            wxKeyEvent key(wxEVT_CHAR);
            key.m_keyCode = int(c.GetValue());
            key.m_uniChar = c;
            key.SetEventObject(editor);
            wxValidator* validator = editor->GetValidator();
            if (!validator || !validator->ProcessEventLocally(key))
                editor->AppendText(wxString(c));
        }
        grid.CommitChangesFromEditor();
        grid.ClearSelection(false);
    }

    /// The names of the shown page's properties in page order, each category
    /// followed by "/".
    static std::vector<wxString> propertyNames()
    {
        std::vector<wxString> names;
        for (wxPropertyGridIterator it = shownPage().GetIterator(wxPG_ITERATE_NORMAL | wxPG_ITERATE_CATEGORIES);
             !it.AtEnd(); ++it)
            names.push_back((*it)->GetName() + ((*it)->IsCategory() ? "/" : ""));
        return names;
    }

    /// The boxes shown so far as narrow texts; forgets them.
    std::vector<std::string> takeBoxes()
    {
        std::vector<std::string> texts;
        for (const wxString& box : boxes)
            texts.emplace_back(box.utf8_str());
        boxes.clear();
        return texts;
    }

    std::vector<wxString> boxes;
};
