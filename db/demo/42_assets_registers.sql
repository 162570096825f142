SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The asset registers and the inventory reports on the demo branch: a second
-- vehicle (in both vehicle tables), a second general asset, the documents
-- of the register (the pick-up's ownership book, the office's certificate),
-- their change history with rising numbers, and two months back two
-- receipts of brake pads at 100,000 and 120,000 and an issue of three at
-- FIFO prices, for the stock card, the stock position and the reports. As
-- in 01_branch.sql, rows already present are left as they are.

INSERT IGNORE INTO tm_kendaraan (KodeKendaraan, NamaKendaraan, JenisKendaraan, Model, Merk, Tahun,
                                 TglPengambilan, NoRangka, NoMesin, NoPol, TglPajak, TglSTNK, TglKIR)
VALUES ('1000002', 'Motor Kurir', 'R2', 'Bebek', 'Honda', 2022,
        '2022-06-01', 'MH1JM2110NK200002', 'JM21E-200002', 'H 4512 QB',
        '2027-06-01', '2027-06-01', NULL);

INSERT IGNORE INTO tm_aset_kendaraan (KodeKendaraan, NamaKendaraan, JenisKendaraan, Merk, Tahun, NoPol, NoMesin,
                                      NoRangka, NoBPKB, AtasNama, StatusBPKB, StatusAset, Lokasi, StatusPembelian,
                                      TglBeli, TglLunas, Harga, Posted, StatusPemberi, NIPPemberi, NamaPemberi,
                                      StatusPenerima, NIPPenerima, NamaPenerima)
VALUES ('1000002', 'Motor Kurir', 'R2', 'Honda', 2022, 'H 4512 QB', 'JM21E-200002', 'MH1JM2110NK200002',
        'BPKB-200002', 'PT DREVANHOLT', 'SudahDiterima', 'Aktif', 'Kantor Cabang', 'Kredit', '2022-06-01',
        '2024-06-01', 18500000, 'Tidak', 'Karyawan', 'K0001', 'Budi Santoso', 'Karyawan', 'K0002', 'Sri Wahyuni');

INSERT IGNORE INTO tm_aset_umum (KodeAset, JenisAset, NamaAset, AtasNama, NoDokumen, StatusSertifikat, StatusAset,
                                 Lokasi, Harga, StatusPembelian, TglBeli, TglLunas, Posted, StatusPemberi,
                                 NIPPemberi, NamaPemberi, StatusPenerima, NIPPenerima, NamaPenerima)
VALUES ('AU-0002', 'Tanah', 'Tanah Gudang Belakang', 'PT DREVANHOLT', 'SHM 0881', 'Tersimpan', 'Aktif',
        'Gudang', 750000000, 'Lunas', '2019-02-11', '2019-02-11', 'Ya', 'Karyawan', 'K0003', 'Agus Pratama',
        'Karyawan', 'K0001', 'Budi Santoso');

INSERT IGNORE INTO tm_aset_dokumen (KodeDokumen, KelompokDokumen, TipeDokumen, NoDokumen, Asli, NamaDokumen,
                                    AtasNama, PemilikDokumen, Perihal, KodeAset, NamaAset, StatusAset, Lokasi,
                                    Posted, StatusPemberi, NIPPemberi, NamaPemberi, StatusPenerima, NIPPenerima,
                                    NamaPenerima)
VALUES ('DOK-0001', 'Kendaraan', 'BPKB', 'BPKB-100001', 'Asli', 'BPKB Pick Up Operasional', 'PT DREVANHOLT',
        'PT DREVANHOLT', 'Kepemilikan kendaraan', '1000001', 'Pick Up Operasional', 'Tersimpan', 'Lemari Arsip',
        'Tidak', 'Karyawan', 'K0001', 'Budi Santoso', 'Karyawan', 'K0003', 'Agus Pratama'),
       ('DOK-0002', 'Tanah', 'Sertifikat', 'SHGB 1207', 'Copy', 'Sertifikat Ruko Kantor', 'PT DREVANHOLT',
        'PT DREVANHOLT', 'Hak guna bangunan', 'AU-0001', 'Ruko Kantor Cabang', 'Tersimpan', 'Lemari Arsip',
        'Tidak', 'Karyawan', 'K0003', 'Agus Pratama', 'Karyawan', 'K0001', 'Budi Santoso');

INSERT IGNORE INTO tr_perubahan_aset (NoPerubahan, PerubahanKe, Tanggal, JenisAset, KodeAset, NamaAset,
                                      JenisPerubahan, StatusPemberi, NIPPemberi, NamaPemberi, StatusPenerima,
                                      NIPPenerima, NamaPenerima, StatusPenanggungJawab, NIPPenanggungJawab,
                                      NamaPenanggungJawab, Lokasi, StatusAset, StatusPembelian, StatusBPKB, WaktuEntry)
VALUES ('PA00000001', 1, DATE_SUB(CURDATE(), INTERVAL 90 DAY), 'Kendaraan', '1000002', 'Motor Kurir', 'Serah Terima',
        'Karyawan', 'K0001', 'Budi Santoso', 'Karyawan', 'K0003', 'Agus Pratama', 'Karyawan', 'K0002',
        'Sri Wahyuni', 'Operasional', 'Aktif', 'Kredit', 'BelumDiterima', DATE_SUB(NOW(), INTERVAL 90 DAY)),
       ('PA00000002', 2, DATE_SUB(CURDATE(), INTERVAL 30 DAY), 'Kendaraan', '1000002', 'Motor Kurir', 'Serah Terima BPKB',
        'Karyawan', 'K0003', 'Agus Pratama', 'Karyawan', 'K0002', 'Sri Wahyuni', 'Karyawan', 'K0001',
        'Budi Santoso', 'Kantor Cabang', 'Aktif', 'Lunas', 'SudahDiserahkan', DATE_SUB(NOW(), INTERVAL 30 DAY)),
       ('PA00000003', 1, DATE_SUB(CURDATE(), INTERVAL 20 DAY), 'Umum', 'AU-0001', 'Ruko Kantor Cabang', 'Pindah Lokasi',
        'Karyawan', 'K0001', 'Budi Santoso', 'Karyawan', 'K0002', 'Sri Wahyuni', 'Karyawan', 'K0003',
        'Agus Pratama', 'Kantor Cabang', 'Aktif', 'Lunas', NULL, DATE_SUB(NOW(), INTERVAL 20 DAY));

-- Brake pads for the pick-up 1000001: received at 100,000 (2) and 120,000
-- (2), three issued to it (two at 100,000, one at 120,000). An issue takes
-- from the receipts of the vehicle it names, so the receipts name it too.
-- The triggers keep the lines' own columns; the FIFO remainders are
-- recounted below.
INSERT IGNORE INTO tr_inventaris_m (NoTransaksi, Tipe, TglTransaksi, Divisi, TipeBarang, Keterangan, TglEntry)
VALUES ('IMDEMO0001', 'Masuk', DATE_SUB(CURDATE(), INTERVAL 62 DAY), 'WUJ', 'SPAREPART', 'Demo',
        DATE_SUB(NOW(), INTERVAL 62 DAY)),
       ('IMDEMO0002', 'Masuk', DATE_SUB(CURDATE(), INTERVAL 61 DAY), 'WUJ', 'SPAREPART', 'Demo',
        DATE_SUB(NOW(), INTERVAL 61 DAY)),
       ('IKDEMO0001', 'Keluar', DATE_SUB(CURDATE(), INTERVAL 60 DAY), 'WUJ', 'SPAREPART', 'Demo',
        DATE_SUB(NOW(), INTERVAL 60 DAY));
INSERT IGNORE INTO tr_inventaris_d (TipeTransaksi, NoTransaksi, NoItem, KodeBrg, NamaBrg, Kelompok, Satuan, StdUmur,
                                    KodeKendaraan, NomorSurat, PenanggungJawab, PemegangInventaris, Lokasi, Jml,
                                    Harga, Total)
VALUES ('Masuk', 'IMDEMO0001', 1, 'SP-KMP01', 'Kampas Rem Depan', 'SPAREPART', 'SET', 180, '1000001', '',
        'Budi Santoso', 'Agus Pratama', 'Gudang', 2, 100000, 200000),
       ('Masuk', 'IMDEMO0002', 1, 'SP-KMP01', 'Kampas Rem Depan', 'SPAREPART', 'SET', 180, '1000001', '',
        'Budi Santoso', 'Agus Pratama', 'Gudang', 2, 120000, 240000),
       ('Keluar', 'IKDEMO0001', 1, 'SP-KMP01', 'Kampas Rem Depan', 'SPAREPART', 'SET', 180, '1000001', '',
        'Agus Pratama', 'Sri Wahyuni', 'Bengkel', 2, 100000, 200000),
       ('Keluar', 'IKDEMO0001', 2, 'SP-KMP01', 'Kampas Rem Depan', 'SPAREPART', 'SET', 180, '1000001', '',
        'Agus Pratama', 'Sri Wahyuni', 'Bengkel', 1, 120000, 120000);
CALL HitungFifoInventaris('SP-KMP01');
