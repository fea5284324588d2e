#pragma once
// GoogleTest fixtures that run a test once for every engine form, or every hex form, this CPU
// supports, with that form active for the whole process while it runs.

#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

inline std::vector<Unit_DESCrypt::EngineForm> SupportedEngineForms() {
    using Unit_DESCrypt::EngineForm;
    std::vector<EngineForm> forms;
    for (EngineForm form : Unit_DESCrypt::AllEngineForms)
        if (Unit_DESCrypt::EngineFormSupported(form)) forms.push_back(form);
    return forms;
}

// The form's name with '_' for '-', which a test name cannot hold.
inline std::string EngineFormTestName(
    const ::testing::TestParamInfo<Unit_DESCrypt::EngineForm>& info) {
    std::string name(Unit_DESCrypt::EngineFormName(info.param));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class EngineFormTest : public ::testing::TestWithParam<Unit_DESCrypt::EngineForm> {
protected:
    void SetUp() override {
        previous_ = Unit_DESCrypt::ActiveEngineForm();
        ASSERT_TRUE(Unit_DESCrypt::SelectEngineForm(GetParam()));
    }
    void TearDown() override { Unit_DESCrypt::SelectEngineForm(previous_); }

private:
    Unit_DESCrypt::EngineForm previous_ = Unit_DESCrypt::EngineForm::Portable;
};

inline std::vector<Unit_DESCrypt::HexForm> SupportedHexForms() {
    using Unit_DESCrypt::HexForm;
    std::vector<HexForm> forms;
    for (HexForm form :
         {HexForm::Portable, HexForm::Avx2, HexForm::Avx512Vbmi, HexForm::WasmSimd128})
        if (Unit_DESCrypt::HexFormSupported(form)) forms.push_back(form);
    return forms;
}

inline std::string HexFormTestName(const ::testing::TestParamInfo<Unit_DESCrypt::HexForm>& info) {
    return std::string(Unit_DESCrypt::HexFormName(info.param));
}

// The same for every hex form.
class HexFormTest : public ::testing::TestWithParam<Unit_DESCrypt::HexForm> {
protected:
    void SetUp() override {
        previous_ = Unit_DESCrypt::ActiveHexForm();
        ASSERT_TRUE(Unit_DESCrypt::SelectHexForm(GetParam()));
    }
    void TearDown() override { Unit_DESCrypt::SelectHexForm(previous_); }

private:
    Unit_DESCrypt::HexForm previous_ = Unit_DESCrypt::HexForm::Portable;
};
