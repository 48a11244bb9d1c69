#pragma once
// The faults an emulated camera can show at one phase of the protocol (UsbdevfsNode::FaultAt).

namespace usbemu {

enum class UsbFault {
  Unplug,  // drops off the bus
  Freeze,  // stops answering, staying on the bus
  Stall,   // stalls its bulk-in pipe until the host clears it
};

}  // namespace usbemu
