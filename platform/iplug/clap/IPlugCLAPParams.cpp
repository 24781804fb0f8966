/*
 * Carries parameters between the plug-in and a CLAP host: their description, values, texts and
 * changes. A parameter's id is its index, and one test of its type decides whether its value
 * crosses as a position from 0 to 1 or as a plain value; description, values, texts and events all
 * follow that test. Changes from the host arrive as event lists, from process or a flush, and go
 * straight to the parameters. Changes from the editor are queued on the main thread and leave as
 * output events when the next process or flush drains the queue.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "iplug/clap/IPlugCLAP.h"

namespace iplug {

namespace {

// Continuous parameters travel as normalised positions, the others (on/off, reserved) as their
// plain values.
bool TravelsNormalised(const IParam& param) {
  return param.Type() == IParam::kTypeDouble;
}

double ToHostValue(const IParam& param, double plain) {
  return TravelsNormalised(param) ? param.ToNormalized(plain) : plain;
}

// Used for texts only: events hand the host's value to the setters as it came.
double FromHostValue(const IParam& param, double hostValue) {
  return TravelsNormalised(param) ? param.FromNormalized(hostValue) : param.Constrain(hostValue);
}

// Cuts a text that is too long and still ends it with a zero, given a size above 0. The "%s" keeps
// a percent sign in the text from being read as a format.
void CopyText(char* destination, size_t size, const char* text) {
  std::snprintf(destination, size, "%s", text);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A typed text without surrounding blanks and without the unit label that value_to_text adds.
std::string WithoutLabel(std::string text, const std::string& label) {
  while (!text.empty() && IsBlank(text.back()))
    text.pop_back();
  // The size test comes first because the subtraction below is unsigned and would wrap for a text
  // shorter than the label. With the label "dB", " -12.5 dB " has become " -12.5 dB" here, then
  // loses "dB", the blank before it and the leading blank, leaving "-12.5".
  if (!label.empty() && text.size() >= label.size() &&
      text.compare(text.size() - label.size(), label.size(), label) == 0) {
    text.resize(text.size() - label.size());
    while (!text.empty() && IsBlank(text.back()))
      text.pop_back();
  }
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start]))
    ++start;
  return text.substr(start);
}

} // namespace

uint32_t IPlugCLAP::paramsCount() {
  return static_cast<uint32_t>(NParams());
}

bool IPlugCLAP::paramsInfo(uint32_t index, clap_param_info_t* info) {
  const IParam* param = GetParam(static_cast<int>(index));
  if (!param)
    return false;
  *info = clap_param_info_t{};
  // The other calls turn the id straight back into an index, so the two must stay equal.
  info->id = index;
  info->flags = CLAP_PARAM_IS_AUTOMATABLE;
  if (TravelsNormalised(*param)) {
    info->min_value = 0.0;
    info->max_value = 1.0;
    info->default_value = param->GetDefault(true);
  } else {
    info->flags |= CLAP_PARAM_IS_STEPPED;
    info->min_value = param->GetMin();
    info->max_value = param->GetMax();
    info->default_value = param->GetDefault();
  }
  CopyText(info->name, sizeof(info->name), param->GetName());
  CopyText(info->module, sizeof(info->module), param->GetGroup());
  return true;
}

bool IPlugCLAP::paramsValue(clap_id id, double* value) {
  const IParam* param = GetParam(static_cast<int>(id));
  if (!param)
    return false;
  *value = ToHostValue(*param, param->Value());
  return true;
}

bool IPlugCLAP::paramsValueToText(clap_id id, double value, char* display, uint32_t size) {
  const IParam* param = GetParam(static_cast<int>(id));
  // NaN and infinities are refused before they reach the conversion.
  if (!param || !std::isfinite(value))
    return false;
  std::string text = param->GetDisplayText(FromHostValue(*param, value));
  if (*param->GetLabel())
    text.append(" ").append(param->GetLabel());
  CopyText(display, size, text.c_str());
  return true;
}

bool IPlugCLAP::paramsTextToValue(clap_id id, const char* display, double* value) {
  const IParam* param = GetParam(static_cast<int>(id));
  if (!param)
    return false;
  double plain = 0.0;
  // A failed parse leaves the host's value untouched. A text of blanks or the label alone arrives
  // here empty.
  if (!param->TryStringToValue(WithoutLabel(display, param->GetLabel()).c_str(), plain))
    return false;
  *value = ToHostValue(*param, plain);
  return true;
}

// The audio thread calls it while active, the main thread otherwise.
void IPlugCLAP::paramsFlush(const clap_input_events_t* in, const clap_output_events_t* out) {
  // The source follows the calling thread, as in process, which passes kHostAudio.
  ApplyParamEvents(in, isActive() ? kHostAudio : kHost);
  SendQueuedGestures(out);
}

void IPlugCLAP::ApplyParamEventList(const clap_input_events_t* events, uint32_t count, EParamSource source) {
  for (uint32_t i = 0; i < count; ++i) {
    const clap_event_header_t* header = events->get(events, i);
    // The size is checked before the cast, so a record too short for a value event is never read
    // as one. The event's time is not read: process applies the whole list before it runs the
    // block.
    if (!header || header->space_id != CLAP_CORE_EVENT_SPACE_ID || header->type != CLAP_EVENT_PARAM_VALUE ||
        header->size < sizeof(clap_event_param_value_t))
      continue;
    const auto* event = reinterpret_cast<const clap_event_param_value_t*>(header);
    const int index = static_cast<int>(event->param_id);
    const IParam* param = GetParam(index);
    if (!param)
      continue;
    if (TravelsNormalised(*param))
      SetParameterNormalizedFromHost(index, event->value, source);
    else
      SetParameterValueFromHost(index, event->value, source);
  }
}

void IPlugCLAP::BeginInformHostOfParamChange(int paramIdx) {
  QueueGesture(CLAP_EVENT_PARAM_GESTURE_BEGIN, paramIdx, 0.0);
}

// Goes through the plain value, so that the host is sent the same form paramsValue reports.
void IPlugCLAP::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  const IParam* param = GetParam(paramIdx);
  if (param)
    QueueGesture(CLAP_EVENT_PARAM_VALUE, paramIdx,
                 ToHostValue(*param, param->FromNormalized(normalizedValue)));
}

void IPlugCLAP::EndInformHostOfParamChange(int paramIdx) {
  QueueGesture(CLAP_EVENT_PARAM_GESTURE_END, paramIdx, 0.0);
}

// Main thread. A full queue drops the event: the host then misses one step of the gesture.
void IPlugCLAP::QueueGesture(uint16_t type, int paramIdx, double hostValue) {
  mGestures.Push({type, static_cast<uint32_t>(paramIdx), hostValue});
  // Asked only after the push, so that the flush finds the event. While processing no request is
  // needed: process itself empties the queue after each block.
  if (!isProcessing() && mHostParams && mHostParams->request_flush)
    mHostParams->request_flush(host());
}

// Audio thread while processing, else the thread of the flush; events the host refuses are lost.
void IPlugCLAP::SendQueuedGestures(const clap_output_events_t* out) {
  GestureEvent gesture;
  while (mGestures.Pop(gesture)) {
    // Without a usable output list the queue is still drained, and its events are dropped rather
    // than kept for a later call.
    if (!out || !out->try_push)
      continue;
    if (gesture.type == CLAP_EVENT_PARAM_VALUE) {
      clap_event_param_value_t event{};
      event.header = {sizeof(event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
      event.param_id = gesture.paramId;
      // -1 in these four fields addresses the parameter as a whole, not a single note, port,
      // channel or key.
      event.note_id = -1;
      event.port_index = -1;
      event.channel = -1;
      event.key = -1;
      event.value = gesture.value;
      out->try_push(out, &event.header);
    } else {
      clap_event_param_gesture_t event{};
      event.header = {sizeof(event), 0, CLAP_CORE_EVENT_SPACE_ID, gesture.type, 0};
      event.param_id = gesture.paramId;
      out->try_push(out, &event.header);
    }
  }
}

} // namespace iplug
