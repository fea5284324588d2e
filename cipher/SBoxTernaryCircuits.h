#pragma once
// Generated from the S-box tables of DesTables.h by SBoxCircuitGenerator.cpp; do not edit. Made by
//   quillmere_sbox_circuit_generator ternary --trials 0,0,0,0,0,0,0,0 > cipher/SBoxTernaryCircuits.h
// whose trials, one a box, are the smallest circuits its --search mode found.
//
// S<b>(x1..x6, y1..y4) XORs the four output bits of box b (y1 is the value-8 bit) into
// y1..y4, given the box's six input bits x1..x6 (x1 x6 select the row, x2..x5 the
// column). V is a word type with bitwise operators; each bit position is one block.
// Gates: TernaryLogic<F>(a, b, c), bit 4a + 2b + c of F, one vpternlog; the including
// file defines it before this header.

namespace Unit_DESCrypt::TernaryCircuits {

// S1: 32 ternary gates, 36 instructions with the XOR into the left half.
template <class V>
inline void S1(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x79>(x2, x4, x6);
    const V t7 = TernaryLogic<0xC3>(x3, t6, t6);
    const V t8 = TernaryLogic<0xE7>(x2, x4, x6);
    const V t9 = TernaryLogic<0xDC>(x3, t8, x4);
    const V t10 = TernaryLogic<0x6C>(t9, t7, x1);
    const V t11 = TernaryLogic<0xC6>(x1, x2, x4);
    const V t12 = TernaryLogic<0xDC>(x3, t11, t10);
    const V t13 = TernaryLogic<0x91>(x1, x4, t10);
    const V t14 = TernaryLogic<0x6C>(x6, t12, t13);
    const V t15 = TernaryLogic<0xD8>(t14, t10, x5);
    const V t16 = TernaryLogic<0x95>(x1, x2, x3);
    const V t17 = TernaryLogic<0xC6>(x4, t16, t12);
    const V t18 = TernaryLogic<0x19>(t16, t12, x1);
    const V t19 = TernaryLogic<0xB8>(t17, x5, t18);
    const V t20 = TernaryLogic<0x69>(t18, t11, x4);
    const V t21 = TernaryLogic<0xD3>(t7, x4, x1);
    const V t22 = TernaryLogic<0x6C>(t21, t20, x5);
    const V t23 = TernaryLogic<0xB8>(t19, x6, t22);
    const V t24 = TernaryLogic<0x92>(x5, t10, t22);
    const V t25 = TernaryLogic<0x41>(x1, x4, t22);
    const V t26 = TernaryLogic<0xC6>(x6, t24, t25);
    const V t27 = TernaryLogic<0x16>(t25, x5, x3);
    const V t28 = TernaryLogic<0xB8>(x4, x1, t26);
    const V t29 = TernaryLogic<0xD2>(t27, x6, t28);
    const V t30 = TernaryLogic<0xE4>(t29, t26, x2);
    const V t31 = TernaryLogic<0x1E>(t6, t22, t28);
    const V t32 = TernaryLogic<0x68>(x2, x5, t15);
    const V t33 = TernaryLogic<0xC6>(x6, t31, t32);
    const V t34 = TernaryLogic<0x9C>(x2, t10, t13);
    const V t35 = TernaryLogic<0x42>(x1, t8, t24);
    const V t36 = TernaryLogic<0xAC>(x5, t34, t35);
    const V t37 = TernaryLogic<0x6C>(x3, t33, t36);
    y1 ^= t37;
    y2 ^= t23;
    y3 ^= t30;
    y4 ^= t15;
}

// S2: 27 ternary gates, 31 instructions with the XOR into the left half.
template <class V>
inline void S2(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x69>(x1, x4, x5);
    const V t7 = TernaryLogic<0x99>(x1, x3, x4);
    const V t8 = TernaryLogic<0xEC>(x5, t7, x1);
    const V t9 = TernaryLogic<0x6C>(x2, t6, t8);
    const V t10 = TernaryLogic<0x87>(x2, x4, x5);
    const V t11 = TernaryLogic<0xC6>(x3, t6, t10);
    const V t12 = TernaryLogic<0xAC>(x6, t9, t11);
    const V t13 = TernaryLogic<0xA6>(x1, x3, t10);
    const V t14 = TernaryLogic<0xA6>(x2, t6, t7);
    const V t15 = TernaryLogic<0xCA>(x5, t13, t14);
    const V t16 = TernaryLogic<0x65>(x2, x3, t15);
    const V t17 = TernaryLogic<0x95>(x2, x5, t14);
    const V t18 = TernaryLogic<0xE4>(t17, t16, x1);
    const V t19 = TernaryLogic<0xD8>(t18, t15, x6);
    const V t20 = TernaryLogic<0x39>(x5, t6, t13);
    const V t21 = TernaryLogic<0x1D>(t7, x5, x1);
    const V t22 = TernaryLogic<0x6C>(t21, t20, x2);
    const V t23 = TernaryLogic<0x53>(t14, x5, x2);
    const V t24 = TernaryLogic<0xD5>(x2, x5, t13);
    const V t25 = TernaryLogic<0xD8>(t24, t23, x1);
    const V t26 = TernaryLogic<0x6C>(t25, t22, x6);
    const V t27 = TernaryLogic<0x6A>(x1, t6, t10);
    const V t28 = TernaryLogic<0x5E>(t10, t9, x4);
    const V t29 = TernaryLogic<0xE4>(t28, t27, x6);
    const V t30 = TernaryLogic<0x35>(x4, t11, t16);
    const V t31 = TernaryLogic<0xCD>(x6, t30, t8);
    const V t32 = TernaryLogic<0xC6>(x3, t29, t31);
    y1 ^= t19;
    y2 ^= t12;
    y3 ^= t32;
    y4 ^= t26;
}

// S3: 30 ternary gates, 34 instructions with the XOR into the left half.
template <class V>
inline void S3(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x76>(x1, x3, x6);
    const V t7 = TernaryLogic<0x3C>(x4, t6, t6);
    const V t8 = TernaryLogic<0xF1>(x3, x4, x6);
    const V t9 = TernaryLogic<0x70>(t8, x1, t7);
    const V t10 = TernaryLogic<0xD8>(t9, t7, x5);
    const V t11 = TernaryLogic<0xD3>(x1, x4, x6);
    const V t12 = TernaryLogic<0xB0>(t11, x3, x6);
    const V t13 = TernaryLogic<0x49>(x1, x4, x6);
    const V t14 = TernaryLogic<0x6C>(x5, t12, t13);
    const V t15 = TernaryLogic<0x6C>(x2, t10, t14);
    const V t16 = TernaryLogic<0x69>(x4, x5, x6);
    const V t17 = TernaryLogic<0xF4>(x2, x5, x6);
    const V t18 = TernaryLogic<0x78>(t16, x3, t17);
    const V t19 = TernaryLogic<0x19>(t12, x3, t15);
    const V t20 = TernaryLogic<0x7C>(x2, t14, t19);
    const V t21 = TernaryLogic<0xAC>(x5, t19, t20);
    const V t22 = TernaryLogic<0x9C>(t21, t18, x1);
    const V t23 = TernaryLogic<0xB5>(x2, t6, t13);
    const V t24 = TernaryLogic<0x2D>(t20, t18, t6);
    const V t25 = TernaryLogic<0xD2>(t23, x5, t24);
    const V t26 = TernaryLogic<0x69>(t7, t10, t24);
    const V t27 = TernaryLogic<0x4A>(t19, x3, x2);
    const V t28 = TernaryLogic<0x9C>(t27, t26, x1);
    const V t29 = TernaryLogic<0xE4>(t28, t25, x6);
    const V t30 = TernaryLogic<0x72>(t13, t6, x5);
    const V t31 = TernaryLogic<0xC3>(x2, t30, t30);
    const V t32 = TernaryLogic<0x9F>(t17, t14, x5);
    const V t33 = TernaryLogic<0x4B>(x5, x6, t32);
    const V t34 = TernaryLogic<0xC6>(x3, t32, t33);
    const V t35 = TernaryLogic<0x6C>(x1, t31, t34);
    y1 ^= t22;
    y2 ^= t29;
    y3 ^= t15;
    y4 ^= t35;
}

// S4: 31 ternary gates, 35 instructions with the XOR into the left half.
template <class V>
inline void S4(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x3D>(x2, x4, x6);
    const V t7 = TernaryLogic<0x99>(t6, t6, x1);
    const V t8 = TernaryLogic<0x99>(x1, x2, x6);
    const V t9 = TernaryLogic<0xEC>(x4, t8, t7);
    const V t10 = TernaryLogic<0xC6>(x3, t7, t9);
    const V t11 = TernaryLogic<0x93>(t9, x6, x4);
    const V t12 = TernaryLogic<0xDA>(x1, x2, x4);
    const V t13 = TernaryLogic<0xF4>(t12, x6, x2);
    const V t14 = TernaryLogic<0xCA>(x3, t11, t13);
    const V t15 = TernaryLogic<0x6C>(t14, t10, x5);
    const V t16 = TernaryLogic<0x8B>(t11, t8, t7);
    const V t17 = TernaryLogic<0xD2>(t13, t7, x2);
    const V t18 = TernaryLogic<0x9C>(t17, t16, x5);
    const V t19 = TernaryLogic<0xD8>(x1, x6, t15);
    const V t20 = TernaryLogic<0xF6>(t10, x6, x5);
    const V t21 = TernaryLogic<0xCA>(x2, t19, t20);
    const V t22 = TernaryLogic<0x9C>(t21, t18, x3);
    const V t23 = TernaryLogic<0x2D>(t16, t8, x3);
    const V t24 = TernaryLogic<0x8E>(x6, x1, t22);
    const V t25 = TernaryLogic<0x9C>(t24, t23, x4);
    const V t26 = TernaryLogic<0xB0>(t20, x1, t22);
    const V t27 = TernaryLogic<0x63>(t18, t19, t22);
    const V t28 = TernaryLogic<0xCA>(x2, t26, t27);
    const V t29 = TernaryLogic<0xD2>(t25, x5, t28);
    const V t30 = TernaryLogic<0x2D>(t23, t19, t8);
    const V t31 = TernaryLogic<0x9B>(x3, t7, t28);
    const V t32 = TernaryLogic<0x6C>(t31, t30, x5);
    const V t33 = TernaryLogic<0xA2>(t27, t8, x1);
    const V t34 = TernaryLogic<0x27>(x5, t8, t30);
    const V t35 = TernaryLogic<0xCD>(x1, t33, t34);
    const V t36 = TernaryLogic<0xC6>(x4, t32, t35);
    y1 ^= t36;
    y2 ^= t15;
    y3 ^= t29;
    y4 ^= t22;
}

// S5: 30 ternary gates, 34 instructions with the XOR into the left half.
template <class V>
inline void S5(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x61>(x2, x4, x6);
    const V t7 = TernaryLogic<0xC6>(x3, t6, x6);
    const V t8 = TernaryLogic<0xD9>(x3, x4, x6);
    const V t9 = TernaryLogic<0x6C>(x2, t8, t7);
    const V t10 = TernaryLogic<0xC6>(x5, t7, t9);
    const V t11 = TernaryLogic<0x7E>(x2, x5, t8);
    const V t12 = TernaryLogic<0x07>(x3, x5, x6);
    const V t13 = TernaryLogic<0xD2>(t12, x2, t10);
    const V t14 = TernaryLogic<0x9C>(t13, t11, x4);
    const V t15 = TernaryLogic<0x6C>(t14, t10, x1);
    const V t16 = TernaryLogic<0xB6>(x1, x3, x5);
    const V t17 = TernaryLogic<0x66>(t16, t16, x6);
    const V t18 = TernaryLogic<0x99>(t17, t17, x2);
    const V t19 = TernaryLogic<0xD4>(t7, x5, x2);
    const V t20 = TernaryLogic<0xD3>(t9, x3, t10);
    const V t21 = TernaryLogic<0xE4>(t20, t19, x1);
    const V t22 = TernaryLogic<0x9C>(t21, t18, x4);
    const V t23 = TernaryLogic<0x86>(x2, x3, x5);
    const V t24 = TernaryLogic<0xF2>(x6, x5, x2);
    const V t25 = TernaryLogic<0xD2>(t23, x4, t24);
    const V t26 = TernaryLogic<0x90>(t8, t11, t18);
    const V t27 = TernaryLogic<0xDC>(t11, t26, x3);
    const V t28 = TernaryLogic<0x9C>(t27, t25, x1);
    const V t29 = TernaryLogic<0x29>(t15, t22, t28);
    const V t30 = TernaryLogic<0xBD>(x1, x4, t10);
    const V t31 = TernaryLogic<0x6C>(x2, t29, t30);
    const V t32 = TernaryLogic<0x68>(x5, t6, t26);
    const V t33 = TernaryLogic<0x9C>(x4, t10, t24);
    const V t34 = TernaryLogic<0xCA>(x1, t32, t33);
    const V t35 = TernaryLogic<0x6C>(x3, t31, t34);
    y1 ^= t15;
    y2 ^= t22;
    y3 ^= t28;
    y4 ^= t35;
}

// S6: 30 ternary gates, 34 instructions with the XOR into the left half.
template <class V>
inline void S6(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0xF8>(x1, x3, x4);
    const V t7 = TernaryLogic<0xC6>(x6, x3, t6);
    const V t8 = TernaryLogic<0x95>(x1, x3, x4);
    const V t9 = TernaryLogic<0xCD>(t6, t8, x6);
    const V t10 = TernaryLogic<0x78>(t7, x5, t9);
    const V t11 = TernaryLogic<0xB4>(x3, x4, x5);
    const V t12 = TernaryLogic<0xCE>(x6, t11, x4);
    const V t13 = TernaryLogic<0xEC>(x1, t12, x6);
    const V t14 = TernaryLogic<0x6C>(t13, t10, x2);
    const V t15 = TernaryLogic<0x1E>(x3, x4, x6);
    const V t16 = TernaryLogic<0xE2>(t8, x1, t15);
    const V t17 = TernaryLogic<0x69>(t12, t14, t15);
    const V t18 = TernaryLogic<0x6C>(x2, t16, t17);
    const V t19 = TernaryLogic<0xB9>(x1, x2, t17);
    const V t20 = TernaryLogic<0x6B>(x1, x2, t14);
    const V t21 = TernaryLogic<0x78>(t19, x6, t20);
    const V t22 = TernaryLogic<0xD2>(t18, x5, t21);
    const V t23 = TernaryLogic<0x67>(t15, t10, x5);
    const V t24 = TernaryLogic<0xD2>(t23, x1, t22);
    const V t25 = TernaryLogic<0x6D>(x1, t12, t14);
    const V t26 = TernaryLogic<0x94>(t17, t20, t24);
    const V t27 = TernaryLogic<0x6C>(t26, t25, x5);
    const V t28 = TernaryLogic<0x6C>(t27, t24, x2);
    const V t29 = TernaryLogic<0x69>(t9, x2, t24);
    const V t30 = TernaryLogic<0x64>(t25, t20, t16);
    const V t31 = TernaryLogic<0xCA>(x5, t29, t30);
    const V t32 = TernaryLogic<0x1A>(t10, t11, t28);
    const V t33 = TernaryLogic<0x72>(t16, t21, t24);
    const V t34 = TernaryLogic<0xC6>(x2, t32, t33);
    const V t35 = TernaryLogic<0x6C>(x6, t31, t34);
    y1 ^= t28;
    y2 ^= t35;
    y3 ^= t22;
    y4 ^= t14;
}

// S7: 31 ternary gates, 35 instructions with the XOR into the left half.
template <class V>
inline void S7(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x9C>(x1, x2, x3);
    const V t7 = TernaryLogic<0xB6>(x1, x3, x5);
    const V t8 = TernaryLogic<0xEC>(x2, t7, x1);
    const V t9 = TernaryLogic<0x9C>(t8, t6, x6);
    const V t10 = TernaryLogic<0x79>(x2, x5, x6);
    const V t11 = TernaryLogic<0xCE>(x3, t10, x6);
    const V t12 = TernaryLogic<0xCB>(x2, x5, x6);
    const V t13 = TernaryLogic<0xB8>(t11, x1, t12);
    const V t14 = TernaryLogic<0x6C>(t13, t9, x4);
    const V t15 = TernaryLogic<0x86>(x1, x5, x6);
    const V t16 = TernaryLogic<0xF8>(t15, x4, x1);
    const V t17 = TernaryLogic<0x7C>(x1, x4, x5);
    const V t18 = TernaryLogic<0x6C>(t17, t16, x2);
    const V t19 = TernaryLogic<0xB6>(t10, t9, t7);
    const V t20 = TernaryLogic<0x01>(x1, x6, t9);
    const V t21 = TernaryLogic<0x9C>(t20, t19, x4);
    const V t22 = TernaryLogic<0x6C>(t21, t18, x3);
    const V t23 = TernaryLogic<0x65>(x1, x3, x5);
    const V t24 = TernaryLogic<0x6C>(x6, t23, x1);
    const V t25 = TernaryLogic<0xB4>(t19, t18, x5);
    const V t26 = TernaryLogic<0xAC>(x2, t24, t25);
    const V t27 = TernaryLogic<0x79>(t25, t12, x6);
    const V t28 = TernaryLogic<0x39>(t9, t18, t24);
    const V t29 = TernaryLogic<0xD2>(t27, x3, t28);
    const V t30 = TernaryLogic<0x6C>(t29, t26, x4);
    const V t31 = TernaryLogic<0x4E>(t7, t6, x3);
    const V t32 = TernaryLogic<0xEE>(x1, x3, x5);
    const V t33 = TernaryLogic<0xC6>(x4, t31, t32);
    const V t34 = TernaryLogic<0x63>(t16, t23, t28);
    const V t35 = TernaryLogic<0xCD>(x2, t34, t6);
    const V t36 = TernaryLogic<0x6C>(x6, t33, t35);
    y1 ^= t22;
    y2 ^= t30;
    y3 ^= t14;
    y4 ^= t36;
}

// S8: 29 ternary gates, 33 instructions with the XOR into the left half.
template <class V>
inline void S8(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x96>(x3, x5, x6);
    const V t7 = TernaryLogic<0x99>(t6, t6, x1);
    const V t8 = TernaryLogic<0x67>(x1, x3, x6);
    const V t9 = TernaryLogic<0x8C>(x5, t8, x6);
    const V t10 = TernaryLogic<0xC6>(x2, t7, t9);
    const V t11 = TernaryLogic<0x9D>(x1, x2, x5);
    const V t12 = TernaryLogic<0xD7>(x1, x3, t10);
    const V t13 = TernaryLogic<0x6C>(x6, t11, t12);
    const V t14 = TernaryLogic<0xC6>(x4, t10, t13);
    const V t15 = TernaryLogic<0x65>(t9, x1, t13);
    const V t16 = TernaryLogic<0x6A>(x2, t8, t13);
    const V t17 = TernaryLogic<0xE2>(t15, x3, t16);
    const V t18 = TernaryLogic<0x0B>(x1, x2, x5);
    const V t19 = TernaryLogic<0xAE>(x2, x3, x6);
    const V t20 = TernaryLogic<0xE4>(t19, t18, x1);
    const V t21 = TernaryLogic<0x6C>(t20, t17, x4);
    const V t22 = TernaryLogic<0xB4>(x2, x3, x5);
    const V t23 = TernaryLogic<0x64>(t12, t8, x2);
    const V t24 = TernaryLogic<0xE4>(t23, t22, x1);
    const V t25 = TernaryLogic<0xDC>(x1, x5, x6);
    const V t26 = TernaryLogic<0x84>(x3, x6, t18);
    const V t27 = TernaryLogic<0x6C>(x2, t25, t26);
    const V t28 = TernaryLogic<0x9C>(t27, t24, x4);
    const V t29 = TernaryLogic<0x71>(t7, t13, t26);
    const V t30 = TernaryLogic<0x9C>(t11, t29, x4);
    const V t31 = TernaryLogic<0xD4>(t8, t10, t16);
    const V t32 = TernaryLogic<0x1B>(x5, t10, t24);
    const V t33 = TernaryLogic<0xCA>(x4, t31, t32);
    const V t34 = TernaryLogic<0xC6>(x6, t30, t33);
    y1 ^= t34;
    y2 ^= t21;
    y3 ^= t28;
    y4 ^= t14;
}

// All eight boxes: 240 gates.

template <int Box, class V>
inline void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    if constexpr (Box == 1) S1(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 2) S2(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 3) S3(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 4) S4(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 5) S5(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 6) S6(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 7) S7(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 8) S8(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
}

}  // namespace Unit_DESCrypt::TernaryCircuits
