#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace iplug {

// One automatable value in its own units, with its range, step, shape and display rules. The
// value is an atomic double: any thread reads it without a lock.
class IParam {
public:
  enum EParamType { kTypeNone, kTypeBool, kTypeDouble };
  enum EParamUnit { kUnitPercentage = 0, kUnitDB = 4, kUnitFrequency = 12, kUnitCustom = 21 };
  enum EFlags { kFlagsNone = 0, kFlagStepped = 1 << 0 };

  // Maps between a value and its normalised 0..1 position.
  struct Shape {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    virtual void Init(const IParam&) {}
    virtual double NormalizedToValue(double normalized, const IParam& param) const = 0;
    virtual double ValueToNormalized(double value, const IParam& param) const = 0;
  };

  struct ShapeLinear : Shape {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeLinear>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
  };

  // value = m * (max / m)^n, with m the minimum when it is above 0 (else 1e-8). The ends map
  // exactly onto the range so that 0 reaches the minimum itself.
  struct ShapeExp : Shape {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeExp>(*this); }
    void Init(const IParam& param) override;
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;

    double mLogMin = 0.0;   // ln m
    double mLogRatio = 1.0; // ln(max / m)
  };

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitDouble(const char* name, double defaultValue, double min, double max, double step,
                  const char* label = "", int flags = kFlagsNone, const char* group = "",
                  const Shape& shape = ShapeLinear(), EParamUnit unit = kUnitCustom);
  void InitBool(const char* name, bool defaultValue, const char* label = "", int flags = kFlagsNone,
                const char* group = "", const char* offText = "off", const char* onText = "on");

  // Current value. Setting constrains; a non-finite value is refused and the value is kept.
  double Value() const { return mValue.load(std::memory_order_relaxed); }
  bool Bool() const { return Value() >= 0.5; }
  void Set(double value);
  void SetNormalized(double normalized);
  void SetToDefault() { Set(mDefault); }

  double Constrain(double value) const;
  double ToNormalized(double value) const;
  double FromNormalized(double normalized) const;
  double GetNormalized() const { return ToNormalized(Value()); }
  double GetDefault(bool normalized = false) const { return normalized ? ToNormalized(mDefault) : mDefault; }

  // Display text of a value: its listed display text, else the number at display precision.
  std::string GetDisplayText(double value) const;
  std::string GetDisplayText() const { return GetDisplayText(Value()); }
  // Value of a typed text: a listed display text, else (not for on/off) the number, constrained.
  // Returns false when the text is neither.
  bool TryStringToValue(const char* text, double& value) const;
  double StringToValue(const char* text) const;

  void SetDisplayText(double value, const char* text);
  // Titles a parameter without initialising it (its other properties stay as they are).
  void SetName(const char* name) { mName = name ? name : ""; }
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  const char* GetDisplayTextAtIdx(int idx, double* value = nullptr) const;

  const char* GetName() const { return mName.c_str(); }
  const char* GetLabel() const { return mLabel.c_str(); }
  const char* GetGroup() const { return mGroup.c_str(); }
  EParamType Type() const { return mType; }
  EParamUnit Unit() const { return mUnit; }
  int GetFlags() const { return mFlags; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }

private:
  void InitCommon(EParamType type, const char* name, double defaultValue, double min, double max, double step,
                  const char* label, int flags, const char* group, const Shape& shape, EParamUnit unit);

  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  std::atomic<double> mValue{0.0};
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  int mFlags = kFlagsNone;
  std::string mName;
  std::string mLabel;
  std::string mGroup;
  std::unique_ptr<Shape> mShape;
  std::vector<std::pair<double, std::string>> mDisplayTexts;
};

} // namespace iplug
