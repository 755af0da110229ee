"""Reads the compact per-service descriptions (services/*.svc) into plain records.

Format, one statement per line, '#' starts a comment, indentation shows nesting:

    service <Namespace>                  e.g. BLevelApi -> Tavro::BLevelApi
    reader parameterless|full            which model constructor the JSON reader goes through

    model <Name> [fullonly]            'fullonly': no non-public parameterless constructor, the public
                                         one (all defaults) serves the JSON reader; only without required members
      enum <Name> WIRE_A WIRE_B=5 ...    nested enumeration, numbered from 0 (or from an explicit =N);
                                         '@regions' takes the wire values from regions.enum
      <wireName> <type> req|opt [<PropertyName>] [deprecated]
                                         members in schema order (full constructor, text form);
                                         the declaration (JSON) order puts enumeration members first;
                                         'deprecated' marks the member's declaration (still read and written)

    api <ClassName> auth=key,bearer|key|basic|none
      op <Name> <VERB> <path> -> <result> [consumes=a,b] [accepts=a,b] [auth=...]
        path|query|file|body <name> <type> [opt] [wire=<wire name>]

Types: string int32 int64 float double decimal bool guid datetime json file, <Model>, <Enum>, <Enum>?,
list<T>, map<T> (a JSON object of text keys). Results also take 'none' (no result).
"""

import os
import re

SCALARS = {"string", "int32", "int64", "float", "double", "decimal", "bool", "guid", "datetime", "json", "file"}
VERBS = {"GET", "POST", "PUT", "DELETE"}
AUTH = {"key", "bearer", "basic"}


class DescriptionError(Exception):
    pass


class Type:
    """kind: scalar | enum | model | list | map; 'optional' only for enumerations (Enum?)."""

    def __init__(self, kind, name=None, inner=None, optional=False):
        self.kind, self.name, self.inner, self.optional = kind, name, inner, optional

    def __repr__(self):
        return f"Type({self.kind},{self.name},{self.inner},{self.optional})"


class Enum:
    def __init__(self, name, values, shared=False):
        self.name = name
        self.values = values  # list of (member, number, wire)
        self.shared = shared  # the market regions: one wire table serves every copy


class Member:
    def __init__(self, wire, type_, required, prop, deprecated=False):
        self.wire, self.type, self.required, self.prop = wire, type_, required, prop
        self.deprecated = deprecated

    @property
    def param(self):
        return self.prop[0].lower() + self.prop[1:]


class Model:
    def __init__(self, name, full_only=False):
        self.name = name
        self.full_only = full_only
        self.enums = []
        self.members = []  # schema order

    @property
    def declared(self):
        enums = [m for m in self.members if m.type.kind == "enum"]
        return enums + [m for m in self.members if m.type.kind != "enum"]


class Param:
    def __init__(self, where, name, type_, required, wire):
        self.where, self.name, self.type, self.required, self.wire = where, name, type_, required, wire


class Operation:
    def __init__(self, name, verb, path, result, consumes, accepts, auth):
        self.name, self.verb, self.path, self.result = name, verb, path, result
        self.consumes, self.accepts, self.auth = consumes, accepts, auth
        self.params = []


class Api:
    def __init__(self, name, auth):
        self.name, self.auth = name, auth
        self.operations = []


class Service:
    def __init__(self, name):
        self.name = name
        self.reader = None
        self.models = []
        self.apis = []

    def model(self, name):
        for m in self.models:
            if m.name == name:
                return m
        return None


def _split_options(words):
    plain, options = [], {}
    for w in words:
        if "=" in w and re.match(r"^[a-z]+=", w):
            k, v = w.split("=", 1)
            options[k] = v
        else:
            plain.append(w)
    return plain, options


def _parse_type(text, where):
    m = re.fullmatch(r"(list|map)<(.+)>", text)
    if m:
        return Type(m.group(1), inner=_parse_type(m.group(2), where))
    if text in SCALARS:
        return Type("scalar", text)
    optional = text.endswith("?")
    name = text.rstrip("?")
    if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name):
        raise DescriptionError(f"{where}: bad type '{text}'")
    # Resolved to enum or model once the whole file is read.
    return Type("named", name, optional=optional)


def _parse_auth(text, where):
    if text == "none":
        return []
    parts = text.split(",")
    for p in parts:
        if p not in AUTH:
            raise DescriptionError(f"{where}: unknown authentication '{p}'")
    return parts


def _read_enum_values(words, folder, where):
    if words == ["@regions"]:
        with open(os.path.join(folder, "regions.enum"), encoding="utf-8") as f:
            words = [w for line in f for w in line.split("#", 1)[0].split()]
    values, number = [], 0
    for w in words:
        if "=" in w:
            w, n = w.split("=", 1)
            number = int(n)
        if not re.fullmatch(r"[A-Z][A-Z0-9_]*", w):
            raise DescriptionError(f"{where}: wire value '{w}' is not upper case")
        values.append((w.replace("_", ""), number, w))
        number += 1
    members = [v[0] for v in values]
    if len(set(members)) != len(members):
        raise DescriptionError(f"{where}: two enumeration members share a name")
    return values


def parse(path):
    folder = os.path.dirname(path)
    service, model, api, op = None, None, None, None
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for number, raw in enumerate(lines, 1):
        where = f"{os.path.basename(path)}:{number}"
        text = raw.split("#", 1)[0].rstrip()
        if not text.strip():
            continue
        indent = len(text) - len(text.lstrip(" "))
        words = text.split()
        head = words[0]
        if indent == 0:
            model = api = op = None
            if head == "service":
                service = Service(words[1])
            elif service is None:
                raise DescriptionError(f"{where}: 'service' must come first")
            elif head == "reader":
                if words[1] not in ("parameterless", "full"):
                    raise DescriptionError(f"{where}: reader is parameterless or full")
                service.reader = words[1]
            elif head == "model":
                if len(words) not in (2, 3) or (len(words) == 3 and words[2] != "fullonly"):
                    raise DescriptionError(f"{where}: model is 'model <Name> [fullonly]'")
                model = Model(words[1], full_only=len(words) == 3)
                service.models.append(model)
            elif head == "api":
                plain, options = _split_options(words[1:])
                api = Api(plain[0], _parse_auth(options.get("auth", "key,bearer"), where))
                service.apis.append(api)
            else:
                raise DescriptionError(f"{where}: unknown statement '{head}'")
        elif model is not None:
            if head == "enum":
                model.enums.append(Enum(words[1], _read_enum_values(words[2:], folder, where),
                                        shared=words[2:] == ["@regions"]))
            else:
                extra = words[3:]
                deprecated = "deprecated" in extra
                extra = [w for w in extra if w != "deprecated"]
                if len(words) < 3 or words[2] not in ("req", "opt") or len(extra) > 1:
                    raise DescriptionError(f"{where}: member is '<wire> <type> req|opt [Property] [deprecated]'")
                prop = extra[0] if extra else words[0][0].upper() + words[0][1:]
                model.members.append(
                    Member(words[0], _parse_type(words[1], where), words[2] == "req", prop, deprecated))
        elif api is not None:
            if head == "op":
                plain, options = _split_options(words[1:])
                if len(plain) != 5 or plain[3] != "->" or plain[1] not in VERBS:
                    raise DescriptionError(f"{where}: operation is 'op <Name> <VERB> <path> -> <result>'")
                result = None if plain[4] == "none" else _parse_type(plain[4], where)
                auth = _parse_auth(options["auth"], where) if "auth" in options else api.auth
                consumes = options["consumes"].split(",") if "consumes" in options else None
                accepts = options.get("accepts", "application/json").split(",")
                op = Operation(plain[0], plain[1], plain[2], result, consumes, accepts, auth)
                api.operations.append(op)
            elif op is not None and head in ("path", "query", "file", "body"):
                plain, options = _split_options(words[1:])
                flags = set(plain[2:])
                if len(plain) < 2 or not flags <= {"opt"}:
                    raise DescriptionError(f"{where}: parameter is '<where> <name> <type> [opt] [wire=..]'")
                wire = options.get("wire", plain[0])
                op.params.append(Param(head, plain[0], _parse_type(plain[1], where), "opt" not in flags, wire))
            else:
                raise DescriptionError(f"{where}: unexpected '{head}'")
        else:
            raise DescriptionError(f"{where}: indented line outside a model or api")
    if service is None or service.reader is None:
        raise DescriptionError(f"{path}: needs 'service' and 'reader'")
    _resolve(service, os.path.basename(path))
    return service


def _resolve(service, where):
    def resolve(t, model, ctx):
        if t is None:
            return
        if t.kind in ("list", "map"):
            resolve(t.inner, model, ctx)
            return
        if t.kind != "named":
            return
        enum = next((e for e in model.enums if e.name == t.name), None) if model else None
        if enum is not None:
            t.kind = "enum"
            t.enum = enum
            t.owner = model.name
        elif service.model(t.name) is not None:
            if t.optional:
                raise DescriptionError(f"{where}: {ctx}: models are nullable already, drop the '?'")
            t.kind = "model"
        else:
            raise DescriptionError(f"{where}: {ctx}: unknown type '{t.name}'")

    for m in service.models:
        for mem in m.members:
            resolve(mem.type, m, f"{m.name}.{mem.wire}")
            if mem.type.kind == "enum" and mem.type.optional and mem.required:
                raise DescriptionError(f"{where}: {m.name}.{mem.wire}: an optional enumeration is not required")
        if m.full_only and any(mem.required for mem in m.members):
            raise DescriptionError(f"{where}: {m.name}: 'fullonly' needs a model without required members")
        names = [mem.prop for mem in m.members]
        if len(set(names)) != len(names):
            raise DescriptionError(f"{where}: {m.name}: two members share a property name")
    for a in service.apis:
        names = [o.name for o in a.operations]
        if names != sorted(names):
            raise DescriptionError(f"{where}: {a.name}: operations must stand in ordinal order of their names")
        for o in a.operations:
            resolve(o.result, None, f"{a.name}.{o.name}")
            for p in o.params:
                resolve(p.type, None, f"{a.name}.{o.name}.{p.name}")
            if o.consumes is None:
                o.consumes = ["application/json"] if any(p.where == "body" for p in o.params) else []
            placeholders = re.findall(r"\{([^}]*)\}", o.path)
            for name in placeholders:
                if not any(p.where == "path" and p.wire == name for p in o.params):
                    raise DescriptionError(f"{where}: {a.name}.{o.name}: no parameter for '{{{name}}}'")
            for p in o.params:
                if p.where == "path" and p.wire not in placeholders:
                    raise DescriptionError(f"{where}: {a.name}.{o.name}: '{p.name}' has no placeholder in the path")
            if sum(p.where == "body" for p in o.params) > 1:
                raise DescriptionError(f"{where}: {a.name}.{o.name}: at most one body")
            if any(p.where == "file" for p in o.params) and "multipart/form-data" not in o.consumes:
                raise DescriptionError(f"{where}: {a.name}.{o.name}: a file part needs 'consumes=multipart/form-data'")


def load_all(folder):
    services = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".svc"):
            services.append(parse(os.path.join(folder, name)))
    return services
