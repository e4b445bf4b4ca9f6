// The ES module entry: the exports object of the native module as the default
// export and its 23 properties as named exports (Node's ES module loader cannot
// see the names of an object that a CommonJS file hands over whole).
import { createRequire } from 'node:module';

const codec = createRequire(import.meta.url)('./index.js');

export default codec;
export const {
  getServerAddressFromSerialNumber,
  getServerAddress,
  HdlcCodec,
  HdlcFrame,
  HdlcAddress,
  CosemCodec,
  CosemPduType,
  GetRequestParameters,
  VariableAccess,
  ParameterizedAccess,
  CosemAttributeDescriptor,
  DlmsData,
  NapiBitString,
  DlmsSettings,
  DlmsAuthentication,
  DlmsInterfaceType,
  DlmsDataType,
  DlmsAssociationResult,
  DlmsSourceDiagnostic,
  VariableAccessSpecification,
  DlmsObjectType,
  DlmsDataAccessResult,
  ControlFrameTypes,
} = codec;
